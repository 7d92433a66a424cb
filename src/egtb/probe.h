// Probing the endgame tablebases from the search.
#pragma once

// 1 when the position (at most three men) is found, with its value for the
// side to move in *value (a mate score counted from the probed position);
// 0 when no tablebase holds it.
int probe_tablebase(int ply, int wtm, int* value);
