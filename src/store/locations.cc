#include "store/locations.h"

#include "support/text.h"

namespace quorvet {

int LocationTable::find(std::string_view name) const {
  auto it = index_.find(normalizedWord(name));
  return it == index_.end() ? 0 : it->second;
}

int LocationTable::findOrAdd(std::string_view name, int limit) {
  std::string key = normalizedWord(name);
  auto it = index_.find(key);
  if (it != index_.end()) return it->second;
  if (NMID() >= limit) return 0;
  mid_.emplace_back(rtrim(name.substr(0, std::min<size_t>(name.size(), 100))));
  const int k = NMID();
  index_.emplace(std::move(key), k);
  return k;
}

float LocationTable::MQ(int k, int g) const {
  if (g < 1 || static_cast<size_t>(g) > mq_.size()) return kNoPeak;
  const auto& col = mq_[static_cast<size_t>(g - 1)];
  return static_cast<size_t>(k) <= col.size() ? col[static_cast<size_t>(k - 1)] : kNoPeak;
}

int LocationTable::MI(int k, int g) const {
  if (g < 1 || static_cast<size_t>(g) > mi_.size()) return 0;
  const auto& col = mi_[static_cast<size_t>(g - 1)];
  return static_cast<size_t>(k) <= col.size() ? col[static_cast<size_t>(k - 1)] : 0;
}

void LocationTable::setGroupPeak(int k, int g, float q, int file) {
  if (mq_.size() < static_cast<size_t>(g)) {
    mq_.resize(static_cast<size_t>(g));
    mi_.resize(static_cast<size_t>(g));
  }
  auto& qs = mq_[static_cast<size_t>(g - 1)];
  auto& is = mi_[static_cast<size_t>(g - 1)];
  if (qs.size() < static_cast<size_t>(k)) {
    qs.resize(static_cast<size_t>(NMID()), kNoPeak);
    is.resize(static_cast<size_t>(NMID()), 0);
  }
  qs[static_cast<size_t>(k - 1)] = q;
  is[static_cast<size_t>(k - 1)] = file;
}

void LocationTable::startEvents(int nev) {
  nev_ = nev;
  mqm_.assign(0, kNoPeak);
  mim_.assign(0, 0);
}

float LocationTable::MQM(int k, int e) const {
  size_t i = static_cast<size_t>(k - 1) * static_cast<size_t>(nev_) + static_cast<size_t>(e - 1);
  return i < mqm_.size() ? mqm_[i] : kNoPeak;
}

int LocationTable::MIM(int k, int e) const {
  size_t i = static_cast<size_t>(k - 1) * static_cast<size_t>(nev_) + static_cast<size_t>(e - 1);
  return i < mim_.size() ? mim_[i] : 0;
}

void LocationTable::setEventPeak(int k, int e, float q, int file) {
  size_t i = static_cast<size_t>(k - 1) * static_cast<size_t>(nev_) + static_cast<size_t>(e - 1);
  if (mqm_.size() <= i) {
    size_t size = static_cast<size_t>(NMID()) * static_cast<size_t>(nev_);
    if (size <= i) size = i + 1;
    mqm_.resize(size, kNoPeak);
    mim_.resize(size, 0);
  }
  mqm_[i] = q;
  mim_[i] = file;
}

}  // namespace quorvet
