// The store against a real SQLite file: migrations, sessions with their cache, account tokens.
#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>

#include "auth/sessions.hpp"
#include "store/account_tokens.hpp"
#include "store/database.hpp"
#include "store/migrations.hpp"
#include "store/sessions.hpp"
#include "store/users.hpp"
#include "support/linked_peers.hpp"
#include "util/crypto.hpp"
#include "util/time.hpp"

namespace tuvo::store {
namespace {

namespace fs = std::filesystem;

// Gives each test a new database file in its own directory. The file starts without tables: a test
// that needs the real schema applies the embedded migrations first.
class StoreTest : public ::testing::Test {
 protected:
  StoreTest() {
    crypto_init();
    dir =
        fs::temp_directory_path() / ("tuvo-store-" + std::to_string(::getpid()) + "-" + new_uuid());
    fs::create_directories(dir);
    // Two pooled connections, because the test of the connection settings holds both at once.
    db = Database::open((dir / "t.db").string(), 2);
  }
  ~StoreTest() override {
    // Members are destroyed only after this body has run, so the database is closed by hand before
    // its directory is removed.
    db.reset();
    fs::remove_all(dir);
  }
  // Needs the users table, so migrations come first. The insert runs in its own transaction, and
  // its exception reaches the caller when the email is already taken.
  std::string add_user(const std::string& email) {
    UserRow u;
    u.id = new_uuid();
    u.email = email;
    u.created_at = u.updated_at = now_instant();
    db->write([&](soci::session& sql) { insert_user(sql, u); });
    return u.id;
  }
  fs::path dir;
  std::unique_ptr<Database> db;
};

TEST_F(StoreTest, MigrationsApplyOnceInOrder) {
  // Listed in the wrong order on purpose: 002 alters the table that 001 creates, so running them
  // as listed would fail.
  const std::vector<Migration> ms = {
      {2, "002_b", "ALTER TABLE t ADD COLUMN b TEXT;"},
      {1, "001_a", "CREATE TABLE t (a TEXT); CREATE INDEX t_a ON t (a);"}};
  // The result is the number of migrations applied by this call: 2 the first time, 0 once both are
  // recorded.
  EXPECT_EQ(apply_migrations(*db, ms), 2);
  EXPECT_EQ(apply_migrations(*db, ms), 0);
  // Uses both columns, so it fails unless both migrations took effect.
  db->read([](soci::session& sql) { sql << "INSERT INTO t (a, b) VALUES ('x', 'y')"; });
}

TEST_F(StoreTest, AFailingMigrationNamesItselfAndLeavesNoTrace) {
  // The second migration starts with a valid statement. Its table would remain if the statements
  // before the error were not undone with it.
  const std::vector<Migration> ms = {
      {1, "001_ok", "CREATE TABLE ok (a TEXT);"},
      {2, "002_broken", "CREATE TABLE half (a TEXT); SELEC nonsense;"}};
  try {
    apply_migrations(*db, ms);
    FAIL() << "expected a failure";
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find("002_broken"), std::string::npos);
  }
  // Starts at -1, so a query that delivered nothing cannot pass for a count of 0.
  int count = -1;
  db->read([&](soci::session& sql) {
    sql << "SELECT COUNT(*) FROM sqlite_master WHERE name = 'half'", soci::into(count);
  });
  EXPECT_EQ(count, 0);                           // rolled back
  EXPECT_EQ(apply_migrations(*db, {ms[0]}), 0);  // the good one stayed applied
}

TEST_F(StoreTest, ADialectsVariantTakesThePlaceOfItsMigrationOnly) {
  const std::vector<Migration> common = {{1, "001_a", "CREATE TABLE a (x TEXT);"},
                                         {2, "002_b", "CREATE TABLE b (x BLOB);"}};
  // A variant replaces a migration only when version and name both match. The second one here
  // shares version 2 but not the name, so it is neither used nor added, and two migrations come
  // out.
  const auto out =
      with_variants(common, {{2, "002_b", "CREATE TABLE b (x BYTEA);"}, {2, "002_other", "never"}});
  ASSERT_EQ(out.size(), 2u);
  EXPECT_STREQ(out[0].sql, "CREATE TABLE a (x TEXT);");
  EXPECT_STREQ(out[1].sql, "CREATE TABLE b (x BYTEA);");
  EXPECT_STREQ(out[1].name, "002_b");
  // SQLite runs the migrations as written.
  const auto sqlite = migrations_for(Dialect::Sqlite);
  ASSERT_EQ(sqlite.size(), embedded_migrations().size());
  for (std::size_t i = 0; i < sqlite.size(); ++i) {
    // Compares the pointers, not the text: for SQLite the very same strings are handed on.
    EXPECT_EQ(sqlite[i].sql, embedded_migrations()[i].sql);
  }
}

TEST_F(StoreTest, DuplicateMigrationVersionsAreRefused) {
  EXPECT_THROW(apply_migrations(*db, {{3, "003_a", ""}, {3, "003_b", ""}}), std::runtime_error);
}

TEST_F(StoreTest, TheEmbeddedMigrationsApply) {
  // A lower bound, so the test still holds when migrations are added.
  EXPECT_GE(apply_migrations(*db, embedded_migrations()), 6);
  int fk = 0;
  // SQLite enforces foreign keys only on connections where this setting is on.
  db->read([&](soci::session& sql) { sql << "PRAGMA foreign_keys", soci::into(fk); });
  EXPECT_EQ(fk, 1);
}

TEST_F(StoreTest, ATransactionRollsBackWhenTheWorkThrows) {
  apply_migrations(*db, embedded_migrations());
  // The insert succeeds before the throw, so the user would be found below if the transaction had
  // been committed. The exception also has to come out of write() unchanged in type.
  EXPECT_THROW(db->write([&](soci::session& sql) {
    UserRow u;
    u.id = "u1";
    u.email = "a@b.co";
    u.created_at = u.updated_at = now_instant();
    insert_user(sql, u);
    throw std::runtime_error("boom");
  }),
               std::runtime_error);
  EXPECT_FALSE(db->read([](soci::session& sql) { return find_user_by_id(sql, "u1"); }));
}

TEST_F(StoreTest, EveryConnectionSyncsEachCommitToDisk) {
  // WAL with synchronous FULL (2): a commit is durable once it is acknowledged.
  for (int i = 0; i < 2; ++i) {  // both pooled connections, leased together
    // The outer read keeps its connection while the inner one leases another, so two different
    // connections are checked. This matters because synchronous is set per connection, whereas WAL
    // mode is stored in the database file.
    db->read([&](soci::session& first) {
      db->read([&](soci::session& second) {
        for (soci::session* sql : {&first, &second}) {
          int synchronous = -1;
          std::string journal;
          *sql << "PRAGMA synchronous", soci::into(synchronous);
          *sql << "PRAGMA journal_mode", soci::into(journal);
          EXPECT_EQ(synchronous, 2);
          EXPECT_EQ(journal, "wal");
        }
        return 0;
      });
      return 0;
    });
  }
}

TEST_F(StoreTest, UniqueViolationsAreRecognised) {
  apply_migrations(*db, embedded_migrations());
  add_user("a@b.co");
  try {
    add_user("a@b.co");
    FAIL();
  } catch (const std::exception& e) {
    // The check takes the exception as the database layer threw it, so callers can tell a taken
    // email from other failures.
    EXPECT_TRUE(db->is_unique_violation(e)) << e.what();
  }
}

TEST_F(StoreTest, SessionsResolveEndAndForget) {
  apply_migrations(*db, embedded_migrations());
  const auto user = add_user("a@b.co");
  auth::Sessions sessions(*db, {});
  const auto created = sessions.create(user);
  EXPECT_EQ(created.token.size(), 43u);
  auto found = sessions.resolve(created.token);
  ASSERT_TRUE(found);
  EXPECT_EQ(found->user_id, user);
  EXPECT_TRUE(found->user_exists);

  const auto second = sessions.create(user);
  // The session named in the second argument is kept. The ids of those ended are returned, here
  // just the second one.
  const auto ended = sessions.end_all(user, found->session_id);
  EXPECT_EQ(ended, std::vector<std::string>{second.info.session_id});
  EXPECT_FALSE(sessions.resolve(second.token));
  EXPECT_TRUE(sessions.resolve(created.token));

  // The account goes; the session stays but says so.
  db->write([&](soci::session& sql) { delete_user(sql, user); });
  // Deleting the user changed only the database. The resolve above may still be cached with
  // user_exists true, so the cache is told after the delete.
  sessions.forget_user(user);
  found = sessions.resolve(created.token);
  ASSERT_TRUE(found);
  EXPECT_FALSE(found->user_exists);

  sessions.end(created.token);
  EXPECT_FALSE(sessions.resolve(created.token));
}

TEST_F(StoreTest, SessionsEndedThroughOneInstanceEndOnAnotherAtOnce) {
  apply_migrations(*db, embedded_migrations());
  const auto user = add_user("a@b.co");
  auth::Sessions a(*db, {});
  auth::Sessions b(*db, {});
  auth::Sessions unshared(*db, {});  // what an instance without the channel would still say
  test::LinkedPeers a_peers;
  test::LinkedPeers b_peers;
  test::link_both(a_peers, b_peers);
  // Both sides join before any session is ended, so b hears each notice that follows.
  a.share_with(a_peers);
  b.share_with(b_peers);

  const auto first = a.create(user);
  const auto second = a.create(user);
  const auto third = a.create(user);
  for (auto* sessions : {&b, &unshared}) {  // cached for 30 s from here
    // These lookups fill the caches. Without them b would go to the database below, and the test
    // would pass with no notice sent.
    for (const auto* s : {&first, &second, &third}) ASSERT_TRUE(sessions->resolve(s->token));
  }

  a.end(first.token);
  EXPECT_FALSE(b.resolve(first.token));
  EXPECT_TRUE(unshared.resolve(first.token)) << "the cache alone would have kept it";

  // The notice must also carry the exception: b drops the second session but goes on resolving the
  // third.
  a.end_all(user, third.info.session_id);  // e.g. a password change on the third
  EXPECT_FALSE(b.resolve(second.token));
  EXPECT_TRUE(b.resolve(third.token));

  db->write([&](soci::session& sql) { delete_user(sql, user); });
  // Called on a only, yet b must answer with user_exists false, so its cached entry is refreshed
  // as well.
  a.forget_user(user);
  const auto gone = b.resolve(third.token);
  ASSERT_TRUE(gone);
  EXPECT_FALSE(gone->user_exists);

  // A notice lost while B's channel was down: B drops its whole cache once the channel is back.
  db->write([&](soci::session& sql) { delete_user_sessions(sql, user, ""); });
  // The rows were deleted through the store, which sends no notice, so b still answers from its
  // cache. This shows the entry is stale before the gap.
  ASSERT_TRUE(b.resolve(third.token));
  b_peers.gap();
  EXPECT_FALSE(b.resolve(third.token));
}

TEST_F(StoreTest, ExpiredSessionsDoNotResolveAndArePurged) {
  apply_migrations(*db, embedded_migrations());
  const auto user = add_user("a@b.co");
  auth::SessionSettings settings;
  settings.cache_ttl = std::chrono::seconds(0);  // always ask the database
  auth::Sessions sessions(*db, settings);
  const auto created = sessions.create(user);
  // Moves the expiry into the past directly in the table, so the test need not wait for it.
  db->write([](soci::session& sql) {
    sql << "UPDATE sessions SET expires_at = '2000-01-01T00:00:00.000Z'";
  });
  EXPECT_FALSE(sessions.resolve(created.token));
  // The refused lookup left the row in place, so there is still one to purge.
  EXPECT_EQ(sessions.purge_expired(), 1);
}

TEST_F(StoreTest, SlidingExtendsOnlyWhenDue) {
  apply_migrations(*db, embedded_migrations());
  const auto user = add_user("a@b.co");
  auth::Sessions sessions(*db, {});
  const auto created = sessions.create(user);
  auto info = *sessions.resolve(created.token);
  EXPECT_FALSE(sessions.slide(created.token, info));  // just made
  // Only this local copy is aged. slide() judges by the info it is given, so two hours less looks
  // like a session last extended two hours ago.
  info.expires_at -= std::chrono::hours(2);
  EXPECT_TRUE(sessions.slide(created.token, info));
  // slide() also updates the info passed in. The new expiry is 30 days from the call, and the
  // minute allows for the time between that call and this check.
  EXPECT_GT(info.expires_at, Clock::now() + std::chrono::hours(24 * 30) - std::chrono::minutes(1));
}

TEST_F(StoreTest, AccountTokensAreSingleUseAndTyped) {
  apply_migrations(*db, embedded_migrations());
  const auto user = add_user("a@b.co");
  const auto now = now_instant();
  const auto later = format_instant(Clock::now() + std::chrono::hours(1));
  db->write(
      [&](soci::session& sql) { insert_account_token(sql, "h1", user, "reset", now, later); });
  // Each call is a transaction of its own that returns the token's user, or nothing.
  const auto consume = [&](const char* hash, const char* kind) {
    return db->write(
        [&](soci::session& sql) { return consume_account_token(sql, hash, kind, now_instant()); });
  };
  // Asking with the wrong kind must not use the token up: the next line still consumes it.
  EXPECT_FALSE(consume("h1", "verify"));
  EXPECT_EQ(consume("h1", "reset"), user);
  EXPECT_FALSE(consume("h1", "reset"));
  EXPECT_FALSE(consume("nope", "reset"));
}

}  // namespace
}  // namespace tuvo::store
