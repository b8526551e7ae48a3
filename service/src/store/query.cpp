/*
 * Collects a statement's text and its values side by side. Each value takes the next name (p0, p1
 * and so on), is stored in the deque for its type, and yields a placeholder for the caller to add
 * to the text. run then binds, prepares and executes, in that order.
 */
#include "store/query.hpp"

namespace tuvo::store {

namespace {

std::string placeholder(const std::string& name) {
  std::string out(1, ':');
  out += name;
  return out;
}

}  // namespace

std::string Query::next_name() {
  std::string name(1, 'p');
  name += std::to_string(count_++);
  return name;
}

std::string Query::text(std::string value) {
  auto name = next_name();
  texts_.emplace_back(name, std::move(value));
  return placeholder(name);
}

std::string Query::integer(long long value) {
  auto name = next_name();
  integers_.emplace_back(name, value);
  return placeholder(name);
}

std::string Query::real(double value) {
  auto name = next_name();
  reals_.emplace_back(name, value);
  return placeholder(name);
}

// Binding by name means the three deques need not follow the order of the text. The statement
// refers to the stored values, so the Query must outlive its execution.
void Query::bind(soci::statement& st) {
  for (auto& [name, value] : texts_) st.exchange(soci::use(value, name));
  for (auto& [name, value] : integers_) st.exchange(soci::use(value, name));
  for (auto& [name, value] : reals_) st.exchange(soci::use(value, name));
}

bool run(soci::statement& st, Query& query) {
  query.bind(st);
  st.alloc();
  st.prepare(query.sql());
  st.define_and_bind();
  // Passing true exchanges data as well, which already fetches the first row into the bound
  // buffers.
  return st.execute(true);
}

}  // namespace tuvo::store
