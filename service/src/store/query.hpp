#pragma once
// A SELECT (or any statement) whose text and bound values are assembled at run time, for reads
// whose conditions depend on the request (filters, scopes). Values are always bound, never pasted
// into the text.
//
//   Query q;
//   q << "SELECT id FROM tasks WHERE owner_id = " << q.text(user);
//   if (list) q << " AND list_id = " << q.text(*list);
//   q << " AND status_id IN " << q.in_list(status_ids);
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <soci/soci.h>

namespace tuvo::store {

class Query {
 public:
  Query& operator<<(std::string_view sql) {
    text_ += sql;
    return *this;
  }

  // A placeholder bound to the value; append the result to the query text.
  std::string text(std::string value);
  std::string integer(long long value);
  std::string real(double value);
  // "(:p0, :p1, …)" binding each value, for "column IN <list>"; "(NULL)", which matches nothing,
  // when there are none.
  template <class Texts>
  std::string in_list(const Texts& values) {
    std::string out = "(";
    for (const auto& value : values) {
      if (out.size() > 1) out += ", ";
      out += text(value);
    }
    return out.size() > 1 ? out + ")" : std::string("(NULL)");
  }

  const std::string& sql() const { return text_; }

  // Binds every value to `st` (call before prepare, after the last value is added: the statement
  // keeps the values' addresses).
  void bind(soci::statement& st);

  // The bound values by placeholder name (without the colon), for drivers used directly.
  const std::vector<std::pair<std::string, std::string>>& texts() const { return texts_; }
  const std::vector<std::pair<std::string, long long>>& integers() const { return integers_; }
  const std::vector<std::pair<std::string, double>>& reals() const { return reals_; }

 private:
  std::string next_name();
  std::string text_;
  int count_ = 0;
  std::vector<std::pair<std::string, std::string>> texts_;
  std::vector<std::pair<std::string, long long>> integers_;
  std::vector<std::pair<std::string, double>> reals_;
};

// Prepares `query` on `st` after its `into` elements have been exchanged and runs it; answers
// whether a first row was fetched. Iterate with `do { ... } while (st.fetch());`.
bool run(soci::statement& st, Query& query);

}  // namespace tuvo::store
