// How much memory the tables of the engine may take on this machine.
#pragma once

// The machine's physical memory in bytes, or 0 when it cannot be told.
long long physical_memory();

// The largest size in bytes that one table (the transposition table, the
// pawn hash table, or the memory a front end offers) may take: half of the
// machine's physical memory, or 4G bytes when that cannot be told.
long long table_size_limit();

// Whether one table may take bytes: at most table_size_limit(). A larger
// size is refused at level 0 with "table size of %lldM bytes is more than
// this machine can give (at most %lldM bytes).\n"; the caller then keeps
// the tables it has.
bool table_size_allowed(long long bytes);
