// A query's named placeholders turned into PostgreSQL's positional ones for libpq.
#include <gtest/gtest.h>

#include "store/postgres/task_rows_postgres.hpp"

namespace tuvo::store {
namespace {

TEST(PositionalQuery, PlaceholdersBecomeNumberedInTextOrderWithTheirValues) {
  Query q;
  std::vector<std::string> names;
  // Eleven values are needed to get :p10, of which :p1 is a prefix: plain text replacement of :p1
  // would damage it.
  for (int i = 0; i < 11; ++i) names.push_back(q.integer(i * 10));  // :p0 ... :p10
  q << "SELECT x FROM t WHERE a = " << names[10] << " AND b = " << names[1]
    << " AND c = " << q.text("it's") << " AND d = " << q.real(0.1) << " AND e = " << names[1];
  // Numbers follow the text, not the order in which values were added. names[1] appears twice and
  // so takes both $2 and $5, its value 10 being sent twice; values that the text never names are
  // not sent.
  const auto out = positional(q);
  EXPECT_EQ(out.text, "SELECT x FROM t WHERE a = $1 AND b = $2 AND c = $3 AND d = $4 AND e = $5");
  EXPECT_EQ(out.values, (std::vector<std::string>{"100", "10", "it's", "0.1", "10"}));
}

TEST(PositionalQuery, ColonsInLiteralsAndCastsStayAsTheyAre) {
  Query q;
  // q.text("v") is itself :p0, so the same name inside the literals would match a real value if
  // quotes were ignored. The doubled quote in 'it''s :p0' does not end the literal, and the two
  // colons of a cast do not begin a placeholder.
  q << "SELECT '23:59:p0' || x::text, ':p0' FROM t WHERE y = " << q.text("v")
    << " AND z = 'it''s :p0'";
  const auto out = positional(q);
  EXPECT_EQ(out.text,
            "SELECT '23:59:p0' || x::text, ':p0' FROM t WHERE y = $1 AND z = 'it''s :p0'");
  EXPECT_EQ(out.values, (std::vector<std::string>{"v"}));
}

TEST(PositionalQuery, APlaceholderWithoutAValueIsAFaultOfTheCaller) {
  Query q;
  q << "SELECT 1 WHERE a = :nothing";
  EXPECT_THROW(positional(q), std::logic_error);
}

}  // namespace
}  // namespace tuvo::store
