#include "docstore.hpp"

#include <charconv>
#include <cstdlib>
#include <cstring>
#include <unordered_set>

namespace kest {

namespace {

// Spans of already validated JSON text: no error checks beyond staying inside the text.
bool isWs(char c) { return c == ' ' || c == '\n' || c == '\r' || c == '\t'; }

size_t skipWs(std::string_view s, size_t i) {
  while (i < s.size() && isWs(s[i])) ++i;
  return i;
}

// s[i] is the opening quote; returns the index after the closing one. The closing quote is the
// first one not escaped: preceded by an even run of backslashes (each pair one escaped backslash).
size_t stringEnd(std::string_view s, size_t i) {
  const char* p = s.data();
  size_t n = s.size();
  for (++i; i < n;) {
    const void* q = std::memchr(p + i, '"', n - i);
    if (!q) return n;
    size_t at = static_cast<size_t>(static_cast<const char*>(q) - p);
    size_t back = at;
    while (back > i && p[back - 1] == '\\') --back;
    if ((at - back) % 2 == 0) return at + 1;
    i = at + 1;
  }
  return n;
}

// s[i] starts a value; returns the index after it. *ws is set when the value holds whitespace
// outside its strings (it is not in compact form).
size_t valueEnd(std::string_view s, size_t i, bool* ws = nullptr) {
  if (i >= s.size()) return i;
  char c = s[i];
  if (c == '"') return stringEnd(s, i);
  if (c == '{' || c == '[') {
    int depth = 0;
    bool blank = false;
    for (; i < s.size(); ++i) {
      char d = s[i];
      if (d == '"') {
        i = stringEnd(s, i) - 1;
      } else if (d == '{' || d == '[') {
        ++depth;
      } else if (d == '}' || d == ']') {
        if (--depth == 0) {
          if (ws && blank) *ws = true;
          return i + 1;
        }
      } else if (isWs(d)) {
        blank = true;
      }
    }
    if (ws && blank) *ws = true;
    return s.size();
  }
  while (i < s.size() && !isWs(s[i]) && s[i] != ',' && s[i] != '}' && s[i] != ']') ++i;
  return i;
}

std::string_view trim(std::string_view v) {
  size_t a = skipWs(v, 0);
  size_t b = v.size();
  while (b > a && isWs(v[b - 1])) --b;
  return v.substr(a, b - a);
}

// Calls f(key, value, compact) for each member of an object text; false when it is not an object.
// compact: the value holds no whitespace outside its strings.
template <class F>
bool membersOf(std::string_view obj, F&& f) {
  obj = trim(obj);
  if (obj.empty() || obj[0] != '{') return false;
  size_t i = skipWs(obj, 1);
  while (i < obj.size() && obj[i] == '"') {
    size_t ke = stringEnd(obj, i);
    std::string_view key = obj.substr(i, ke - i);
    size_t vs = skipWs(obj, skipWs(obj, ke) + 1);  // after the colon
    bool blank = false;
    size_t ve = valueEnd(obj, vs, &blank);
    f(key, obj.substr(vs, ve - vs), !blank);
    i = skipWs(obj, ve);
    if (i < obj.size() && obj[i] == ',') i = skipWs(obj, i + 1);
  }
  return true;
}

// Calls f(key, value) for each member of an object text; false when it is not an object.
template <class F>
bool members(std::string_view obj, F&& f) {
  return membersOf(obj, [&](std::string_view k, std::string_view v, bool) { f(k, v); });
}

// Calls f(element) for each element of an array text; false when it is not an array.
template <class F>
bool elements(std::string_view arr, F&& f) {
  arr = trim(arr);
  if (arr.empty() || arr[0] != '[') return false;
  size_t i = skipWs(arr, 1);
  while (i < arr.size() && arr[i] != ']') {
    size_t e = valueEnd(arr, i);
    f(arr.substr(i, e - i));
    i = skipWs(arr, e);
    if (i < arr.size() && arr[i] == ',') i = skipWs(arr, i + 1);
  }
  return true;
}

bool number(std::string_view v, double* out) {
  if (v.empty() || !(v[0] == '-' || (v[0] >= '0' && v[0] <= '9'))) return false;
  const char* end = v.data() + v.size();
  auto [p, ec] = std::from_chars(v.data(), end, *out);
  return ec == std::errc() && p == end;
}

// The numeric "id" of a record text. Records usually start with it: read at once then.
bool recordId(std::string_view rec, double* id) {
  constexpr std::string_view head = "{\"id\":";
  if (rec.substr(0, head.size()) == head) {
    size_t e = valueEnd(rec, head.size());
    if (e < rec.size() && (rec[e] == ',' || rec[e] == '}'))
      return number(rec.substr(head.size(), e - head.size()), id);
  }
  bool found = false, ok = false;
  bool obj = members(rec, [&](std::string_view k, std::string_view v) {
    if (found || k != "\"id\"") return;
    found = true;
    ok = number(v, id);
  });
  return obj && found && ok;
}

bool fail(std::string* error, const std::string& why) {
  if (error) *error = why;
  return false;
}

}  // namespace

void appendCompact(std::string& out, std::string_view v) {
  size_t i = 0, from = 0;  // v[from, i) is still to be appended
  while (i < v.size()) {
    char c = v[i];
    if (c == '"') {
      i = stringEnd(v, i);
    } else if (isWs(c)) {
      out.append(v.substr(from, i - from));
      from = ++i;
    } else {
      ++i;
    }
  }
  out.append(v.substr(from, i - from));
}

std::uint64_t contentHash(std::string_view text, std::uint64_t h) {
  for (unsigned char c : text) {
    h ^= c;
    h *= 1099511628211ull;
  }
  return h;
}

bool isChangeSet(std::string_view text) {
  constexpr std::string_view head = "{\"kestChange\":";
  return text.substr(0, head.size()) == head;
}

bool changeSetBase(std::string_view change, std::uint64_t* base) {
  double b = -1;
  members(change, [&](std::string_view k, std::string_view v) {
    if (k == "\"base\"") number(v, &b);
  });
  if (!(b >= 0 && b < 9007199254740992.0)) return false;
  *base = static_cast<std::uint64_t>(b);
  return true;
}

DocStore::Text DocStore::owned(std::string s) {
  auto own = std::make_shared<const std::string>(std::move(s));
  return Text{std::string_view(*own), own};
}

// value: in the loaded document (base_ set) or in a passing text (base_ null: copied).
DocStore::EntryPtr DocStore::makeEntry(std::string_view key, std::string_view value, bool compact,
                                       bool inBase) {
  auto made = std::make_shared<Entry>();
  Entry& e = *made;
  e.key.assign(key);
  if (compact && inBase) {
    e.raw = Text{value, nullptr};
  } else {
    std::string c;
    c.reserve(value.size());
    appendCompact(c, value);
    e.raw = owned(std::move(c));
  }
  toRecords(e);
  return made;
}

DocStore::Entry& DocStore::mine(size_t i) {
  if (entries_[i].use_count() > 1) entries_[i] = std::make_shared<Entry>(*entries_[i]);
  return *entries_[i];
}

bool DocStore::toRecords(Entry& e) {
  if (e.records) return true;
  std::vector<double> ids;
  std::vector<Text> recs;
  bool ok = true;
  if (!elements(e.raw.v, [&](std::string_view r) {
        double id = 0;
        if (!ok || !recordId(r, &id)) {
          ok = false;
          return;
        }
        ids.push_back(id);
        recs.push_back(Text{r, e.raw.own});  // raw is compact, so each record is
      }))
    return false;
  if (!ok) return false;
  std::unordered_map<double, size_t> at;
  at.reserve(ids.size());
  for (size_t i = 0; i < ids.size(); ++i)
    if (!at.emplace(ids[i], i).second) return false;  // an id twice: kept as one value
  e.texts = std::move(recs);
  e.ids = std::move(ids);
  e.at = std::move(at);
  e.records = true;
  e.raw = Text{};
  return true;
}

bool DocStore::load(std::string text) {
  auto base = std::make_shared<const std::string>(std::move(text));
  std::vector<EntryPtr> entries;
  if (!membersOf(*base, [&](std::string_view k, std::string_view v, bool compact) {
        entries.push_back(makeEntry(k, v, compact, true));
      })) {
    return false;
  }
  base_ = std::move(base);
  entries_ = std::move(entries);
  loaded_ = true;
  return true;
}

void DocStore::clear() {
  entries_.clear();
  base_.reset();
  loaded_ = false;
}

bool DocStore::readColl(std::string_view change, CollOps& ops) {
  std::string_view put, del, order;
  if (!members(change, [&](std::string_view k, std::string_view v) {
        if (k == "\"put\"")
          put = v;
        else if (k == "\"del\"")
          del = v;
        else if (k == "\"order\"")
          order = v;
      }))
    return false;
  bool ok = true;
  if (!put.empty() && !elements(put, [&](std::string_view r) {
        double id = 0;
        if (ok && recordId(r, &id))
          ops.puts.emplace_back(id, r);
        else
          ok = false;
      }))
    ok = false;
  auto ids = [&](std::string_view list, std::vector<double>& out) {
    if (!list.empty() && !elements(list, [&](std::string_view v) {
          double id = 0;
          if (ok && number(v, &id))
            out.push_back(id);
          else
            ok = false;
        }))
      ok = false;
  };
  ids(del, ops.dels);
  ids(order, ops.order);
  ops.hasOrder = !order.empty();
  return ok;
}

void DocStore::applyColl(Entry& e, const CollOps& ops) {
  for (const auto& [id, r] : ops.puts) {
    auto it = e.at.find(id);
    std::string text;
    text.reserve(r.size());
    appendCompact(text, r);
    if (it != e.at.end()) {
      e.texts[it->second] = owned(std::move(text));
    } else {
      e.at.emplace(id, e.ids.size());
      e.ids.push_back(id);
      e.texts.push_back(owned(std::move(text)));
    }
  }
  bool reindex = false;
  if (!ops.dels.empty()) {
    std::unordered_set<double> gone(ops.dels.begin(), ops.dels.end());
    size_t w = 0;
    for (size_t i = 0; i < e.ids.size(); ++i) {
      if (gone.count(e.ids[i])) continue;
      if (w != i) {
        e.ids[w] = e.ids[i];
        e.texts[w] = std::move(e.texts[i]);
      }
      ++w;
    }
    reindex = w != e.ids.size();
    e.ids.resize(w);
    e.texts.resize(w);
  }
  if (ops.hasOrder) {
    if (reindex) {
      e.at.clear();
      for (size_t i = 0; i < e.ids.size(); ++i) e.at.emplace(e.ids[i], i);
    }
    std::vector<double> ids2;
    std::vector<Text> texts2;
    ids2.reserve(ops.order.size());
    texts2.reserve(ops.order.size());
    for (double id : ops.order) {
      auto it = e.at.find(id);
      if (it == e.at.end() || e.texts[it->second].v.empty()) continue;  // unknown, or listed twice
      ids2.push_back(id);
      texts2.push_back(std::move(e.texts[it->second]));
      e.texts[it->second] = Text{};
    }
    e.ids = std::move(ids2);
    e.texts = std::move(texts2);
    reindex = true;
  }
  if (reindex) {
    e.at.clear();
    for (size_t i = 0; i < e.ids.size(); ++i) e.at.emplace(e.ids[i], i);
  }
}

bool DocStore::apply(std::string_view change, std::string* error) {
  if (!loaded_) return fail(error, "no document to change");
  std::string_view keys, set, coll;
  bool isObj = members(change, [&](std::string_view k, std::string_view v) {
    if (k == "\"keys\"")
      keys = v;
    else if (k == "\"set\"")
      set = v;
    else if (k == "\"coll\"")
      coll = v;
  });
  if (!isObj || !isChangeSet(trim(change)) || keys.empty()) return fail(error, "not a change set");

  std::unordered_map<std::string_view, size_t> old;
  for (size_t i = 0; i < entries_.size(); ++i) old.emplace(entries_[i]->key, i);
  std::unordered_map<std::string_view, std::string_view> sets, colls;
  members(set, [&](std::string_view k, std::string_view v) { sets[k] = v; });
  members(coll, [&](std::string_view k, std::string_view v) { colls[k] = v; });
  std::vector<std::string_view> order;
  bool ok = elements(keys, [&](std::string_view k) {
    if (k.empty() || k[0] != '"') ok = false;
    order.push_back(k);
  });
  if (!ok) return fail(error, "keys are not a list of names");

  // Check before changing: every kept key exists; every changed collection is held as records
  // and its change reads as records and ids.
  std::unordered_map<std::string_view, CollOps> ops;
  for (std::string_view k : order) {
    if (sets.count(k)) continue;
    auto it = old.find(k);
    if (it == old.end()) return fail(error, "key " + std::string(k) + " is not in the document");
    auto c = colls.find(k);
    if (c == colls.end()) continue;
    if (!entries_[it->second]->records && !toRecords(mine(it->second)))
      return fail(error, "key " + std::string(k) + " is not a record collection");
    if (!readColl(c->second, ops[k]))
      return fail(error, "the change of " + std::string(k) + " does not read as records and ids");
  }

  std::vector<EntryPtr> next;
  next.reserve(order.size());
  for (std::string_view k : order) {
    auto s = sets.find(k);
    if (s != sets.end()) {
      next.push_back(makeEntry(k, s->second, false, false));
      continue;
    }
    size_t i = old.at(k);
    auto c = ops.find(k);
    if (c != ops.end()) applyColl(mine(i), c->second);
    next.push_back(std::move(entries_[i]));
  }
  entries_ = std::move(next);
  return true;
}

std::string DocStore::text() const { return snapshot().text(); }

DocText DocStore::snapshot() const {
  DocText t;
  t.base_ = base_;
  t.entries_.assign(entries_.begin(), entries_.end());
  return t;
}

std::vector<std::pair<std::string, size_t>> DocStore::counts() const {
  std::vector<std::pair<std::string, size_t>> out;
  for (const EntryPtr& e : entries_)
    if (e->records) out.emplace_back(e->key.substr(1, e->key.size() - 2), e->texts.size());
  return out;
}

size_t DocText::size() const {
  size_t n = 2 + (entries_.empty() ? 0 : entries_.size() - 1);  // {}, and a comma between members
  for (const auto& e : entries_) {
    n += e->key.size() + 1;  // key:
    if (!e->records) {
      n += e->raw.v.size();
      continue;
    }
    n += 2 + (e->texts.empty() ? 0 : e->texts.size() - 1);  // [], and a comma between records
    for (const auto& t : e->texts) n += t.v.size();
  }
  return n;
}

std::uint64_t DocText::hash() const {
  std::uint64_t h = kHashStart;
  Reader r(*this, 1 << 20);
  for (std::string_view p = r.next(); !p.empty(); p = r.next()) h = contentHash(p, h);
  return h;
}

std::string DocText::text() const {
  std::string out;
  out.reserve(size());
  Reader r(*this, 1 << 16);
  for (std::string_view p = r.next(); !p.empty(); p = r.next()) out.append(p);
  return out;
}

DocText::Reader::Reader(const DocText& doc, size_t chunk) : doc_(doc), chunk_(chunk) {}

// Stages: 0 the opening brace; 1 a member's key (after a comma from the second on); 2 a plain
// value; 3 the next record of a collection or its closing bracket; 4 the closing brace; 5 done.
std::string_view DocText::Reader::part() {
  switch (stage_) {
    case 0:
      stage_ = doc_.entries_.empty() ? 4 : 1;
      return "{";
    case 1: {
      const auto& e = *doc_.entries_[e_];
      if (e_ > 0 && r_ == 0) {
        r_ = 1;  // the comma is out; the key is next
        return ",";
      }
      r_ = 0;
      stage_ = e.records ? 3 : 2;
      return e.key;
    }
    case 2:
      if (r_ == 0) {
        r_ = 1;
        return ":";
      }
      r_ = 0;
      stage_ = ++e_ < doc_.entries_.size() ? 1 : 4;
      return doc_.entries_[e_ - 1]->raw.v;
    case 3: {
      const auto& texts = doc_.entries_[e_]->texts;
      if (r_ == 0) {
        r_ = 1;
        return ":[";
      }
      size_t j = r_ - 1;  // 2i: record i; 2i + 1: the comma after it, when another follows
      size_t i = j / 2;
      if (i < texts.size() && (j % 2 == 0 || i + 1 < texts.size())) {
        ++r_;
        return j % 2 == 0 ? texts[i].v : std::string_view(",");
      }
      r_ = 0;
      stage_ = ++e_ < doc_.entries_.size() ? 1 : 4;
      return "]";
    }
    case 4:
      stage_ = 5;
      return "}";
    default:
      return {};
  }
}

std::string_view DocText::Reader::next() {
  buf_.clear();
  if (!held_.empty()) {
    std::string_view v = held_;
    held_ = {};
    return v;
  }
  while (buf_.size() < chunk_) {
    std::string_view p = part();
    if (p.empty()) break;
    if (p.size() >= chunk_) {
      if (buf_.empty()) return p;
      held_ = p;
      break;
    }
    buf_.append(p);
  }
  return buf_;
}

}  // namespace kest
