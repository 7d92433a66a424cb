// The search of the modern style.
#include "search/modern/search.h"

#include "search/search.h"

namespace modern {

int search_root(SearchContext& c, int alpha, int beta, int wtm, int depth) {
  return ::search_root(c, alpha, beta, wtm, depth, 1);
}

}  // namespace modern
