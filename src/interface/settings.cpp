// Process-wide settings of the command interface.
#include "interface/settings.h"

int verbosity = 9;
int ansi = 0;
int auto232_link = 0;

std::string book_path = "./lbook";
std::string log_path = "./log";
std::string tb_path = "./TB";

int learning = 3;
