#include "store/series_store.h"

namespace quorvet {

Series& SeriesStore::append() {
  if (static_cast<size_t>(nts_) == series_.size()) series_.emplace_back();
  Series& s = series_[static_cast<size_t>(nts_++)];
  s.id.clear();
  s.nval = 0;
  s.ts = s.te = 0;
  s.js = s.je = 0;
  s.type.clear();
  s.s.clear();
  s.sloc.clear();
  s.tts.clear();
  return s;
}

}  // namespace quorvet
