// Program entry point.
#include "core/position.h"
#include "core/tables.h"

int main() {
  initialize_tables();
  set_initial_position(position_status[0]);
  return 0;
}
