// The designed search of the classic style.
#include "search/classic/search.h"

#include "search/search.h"

namespace classic {

int search_root(SearchContext& c, int alpha, int beta, int wtm, int depth) {
  return ::search_root(c, alpha, beta, wtm, depth, 1);
}

}  // namespace classic
