// The local calendar date.
#pragma once

// Today's date in local time: year (e.g. 2024), month 1..12, day 1..31.
void local_date(int* year, int* month, int* day);
