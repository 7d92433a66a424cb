// Clocks of the platform layer: elapsed (monotonic) time and processor time.
#pragma once

// Monotonic elapsed time in hundredths of a second, counted from process
// start-up; it never runs backwards.
int elapsed_centiseconds();

// Processor time used by the process, in hundredths of a second.
int cpu_centiseconds();

// Processor time used by the process, in milliseconds.
long cpu_milliseconds();
