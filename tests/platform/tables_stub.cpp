// The platform tests link the platform layer alone; the shared test main
// builds the start-up tables, which this layer does not need. The weak
// definition gives way to the real one if the core library is linked in.
__attribute__((weak)) void initialize_tables() {}
