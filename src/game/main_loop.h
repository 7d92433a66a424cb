// The main game loop: the opponent's turn and the engine's turn, for ever.
#pragma once

[[noreturn]] void main_loop();
