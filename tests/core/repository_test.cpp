#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sqlite3.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>

#include "core/repository_stores.h"
#include "host/core/errors.h"
#include "host/core/files.h"
#include "host/core/locale.h"
#include "host/core/options.h"

namespace vaq {
namespace {

constexpr TLCID kEnglish = 0x0409;
constexpr TLCID kGerman = 0x0407;
constexpr TLCID kFrench = 0x040C;
constexpr TLCID kRussian = 0x0419;

using Repository = RepositoryStores;
VAQ_INSTANTIATE_FOR_BOTH_STORES(Repository);

TEST_P(Repository, OnlyAnExactMatchIsFound) {
  const std::string bytes("'\xC4rger\0x'", 9);
  AddTranslation(kEnglish, kGerman, "'Orders'", "'Bestellungen'");
  AddTranslation(kEnglish, kGerman, bytes,
                 "'\xDC"
                 "bel'");
  EXPECT_EQ(Lookup(kEnglish, kGerman, "'Orders'"), "'Bestellungen'");
  EXPECT_EQ(Lookup(kEnglish, kGerman, bytes),
            "'\xDC"
            "bel'");
  EXPECT_EQ(Lookup(kEnglish, kGerman, "'orders'"), "<none>");
  EXPECT_EQ(Lookup(kEnglish, kGerman, "'Orders' "), "<none>");
  EXPECT_EQ(Lookup(kEnglish, kGerman, std::string(bytes, 0, 7)), "<none>");
  EXPECT_EQ(Lookup(kGerman, kEnglish, "'Orders'"), "<none>");
  EXPECT_EQ(Lookup(kEnglish, kFrench, "'Orders'"), "<none>");
  EXPECT_EQ(ListTranslations().front().Source, "en-US");
}

TEST_P(Repository, LatestTranslationWinsAndTheReplacedOnesAreKept) {
  AddTranslation(kEnglish, kGerman, "'Open'", "'Offen'");
  now_ += 1;
  AddTranslation(kEnglish, kGerman, "'Open'",
                 "'\xD6"
                 "ffnen'");
  EXPECT_EQ(Lookup(kEnglish, kGerman, "'Open'"),
            "'\xD6"
            "ffnen'");
  now_ += 1;
  AddTranslation(kEnglish, kGerman, "'Open'", "'Offen'");
  now_ += 1;
  AddTranslation(kEnglish, kGerman, "'Open'", "'Offen'");  // the same again: its last use only
  EXPECT_EQ(Lookup(kEnglish, kGerman, "'Open'"), "'Offen'");
  EXPECT_EQ(ListTranslations(kEnglish, kGerman),
            (std::vector<TRepositoryEntry>{{"en-US", "de-DE", "'Open'", "'Offen'", 46003.5}}));

  const std::vector<TReplacedTranslation> history = ListReplacedTranslations(kEnglish, kGerman);
  ASSERT_EQ(history.size(), 2u);
  EXPECT_EQ(history[0].Entry, (TRepositoryEntry{"en-US", "de-DE", "'Open'", "'Offen'", 46000.5}));
  EXPECT_EQ(history[0].Replaced, 46001.5);
  EXPECT_EQ(history[1].Entry.Translation,
            "'\xD6"
            "ffnen'");
  EXPECT_EQ(history[1].Replaced, 46002.5);
  // Who: the database role or the login name, the same for both here.
  EXPECT_FALSE(history[0].AddedBy.empty());
  EXPECT_EQ(history[0].ReplacedBy, history[0].AddedBy);
  EXPECT_TRUE(ListReplacedTranslations(kEnglish, kFrench).empty());
}

TEST_P(Repository, BatchKeepsEveryByteAndTheLaterOfTwo) {
  const std::string russian = "'\xC7\xE0\xEA\xE0\xE7\xFB'";  // 'Заказы' in 1251
  AddTranslations(kEnglish, kRussian,
                  {{"'Orders'", russian},
                   {"'Sum'", "'\xD1\xF3\xEC\xEC\xE0'"},
                   {"'Orders'", "'Orders2'"},
                   {std::string("'a\0b'", 5), std::string("'\0'", 3)}});
  EXPECT_EQ(Lookup(kEnglish, kRussian, "'Orders'"), "'Orders2'");
  EXPECT_EQ(Lookup(kEnglish, kRussian, "'Sum'"), "'\xD1\xF3\xEC\xEC\xE0'");
  EXPECT_EQ(Lookup(kEnglish, kRussian, std::string("'a\0b'", 5)), std::string("'\0'", 3));
  EXPECT_EQ(ListTranslations(kEnglish, kRussian).size(), 3u);
  ASSERT_EQ(ListReplacedTranslations().size(), 1u);
  EXPECT_EQ(ListReplacedTranslations()[0].Entry.Translation, russian);
  AddTranslations(kEnglish, kRussian, {});  // nothing, and no failure
}

TEST_P(Repository, RemoveCountsWhatWentAndLeavesNothingToSuggest) {
  AddTranslation(kEnglish, kGerman, "'Print the orders'", "'Bestellungen drucken'");
  AddTranslation(kEnglish, kGerman, "'Print the order'", "'Bestellung drucken'");
  AddTranslation(kEnglish, kGerman, "'B'", "'B1'");
  AddTranslation(kEnglish, kFrench, "'Print the orders'", "'Imprimer les commandes'");
  EXPECT_EQ(RemoveTranslations(kEnglish, kGerman, std::string("'Print the orders'")), 1);
  EXPECT_EQ(RemoveTranslations(kEnglish, kGerman, std::string("'Print the orders'")), 0);
  ASSERT_EQ(FindSimilarTranslations(kEnglish, kGerman, "Print the orders", 50).size(), 1u);
  EXPECT_EQ(RemoveTranslations(kEnglish, kGerman), 2);
  EXPECT_TRUE(FindSimilarTranslations(kEnglish, kGerman, "Print the orders", 50).empty());
  EXPECT_EQ(Lookup(kEnglish, kFrench, "'Print the orders'"), "'Imprimer les commandes'");
  EXPECT_EQ(FindSimilarTranslations(kEnglish, kFrench, "Print the orders").size(), 1u);
  // Added again after the removal: found again, once.
  AddTranslation(kEnglish, kGerman, "'Print the orders'", "'Bestellungen drucken'");
  EXPECT_EQ(FindSimilarTranslations(kEnglish, kGerman, "Print the orders").size(), 1u);
  EXPECT_EQ(ListTranslations().size(), 2u);
}

TEST_P(Repository, TransactionKeepsOrDropsItsWrites) {
  {
    TRepositoryTransaction transaction;
    AddTranslation(kEnglish, kGerman, "'A'", "'A1'");
  }
  EXPECT_EQ(Lookup(kEnglish, kGerman, "'A'"), "<none>");
  {
    TRepositoryTransaction transaction;
    AddTranslation(kEnglish, kGerman, "'A'", "'A1'");
    AddTranslations(kEnglish, kGerman, {{"'B'", "'B1'"}, {"'C'", "'C1'"}});
    transaction.Commit();
  }
  EXPECT_EQ(ListTranslations().size(), 3u);
  EXPECT_THROW(AddTranslation(0, kGerman, "'A'", "'A1'"), EVaqError);
}

TEST_P(Repository, LocationComesFromTheOptionUnlessNamed) {
  SetRepositoryLocation("");
  VaqINTOptionProps.SetOverride(kOptRepository, location_);
  EXPECT_EQ(RepositoryLocation(), location_);
  AddTranslation(kEnglish, kGerman, "'Orders'", "'Bestellungen'");
  SetRepositoryLocation(location_);
  EXPECT_EQ(Lookup(kEnglish, kGerman, "'Orders'"), "'Bestellungen'");
  VaqINTOptionProps.ClearOverride(kOptRepository);
  SetRepositoryLocation("");
  EXPECT_EQ(RepositoryLocation(), dir_ / "repository.db");
}

// ---- the file store ----

class FileRepository : public ::testing::Test {
 protected:
  void SetUp() override { SetRepositoryLocation(file_); }
  void TearDown() override { SetRepositoryLocation(""); }
  // Runs SQL on the file directly, as another program would.
  void Sql(const std::string& sql) const {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file_.c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error);
    const std::string message = error ? error : "";
    sqlite3_free(error);
    sqlite3_close(db);
    ASSERT_EQ(rc, SQLITE_OK) << message;
  }
  testing::TempDir dir_{testing::TempDir::kConfig};
  std::string file_ = dir_ / "sub/repo.db";
};

TEST_F(FileRepository, MissingDatabaseFindsNothingAndStaysMissing) {
  std::string text = "'Orders'";
  EXPECT_FALSE(GetTranslation(kEnglish, kGerman, text));
  EXPECT_TRUE(ListTranslations().empty());
  EXPECT_TRUE(FindSimilarTranslations(kEnglish, kGerman, "Orders").empty());
  EXPECT_EQ(RemoveTranslations(kEnglish, kGerman), 0);
  CheckRepository();
  EXPECT_FALSE(FileExists(file_));
  AddTranslation(kEnglish, kGerman, "'Orders'", "'Bestellungen'");  // creates the folder and file
  EXPECT_TRUE(FileExists(file_));
  EXPECT_TRUE(GetTranslation(kEnglish, kGerman, text));
}

TEST_F(FileRepository, NotADatabaseRaisesFileErrorNamingIt) {
  const std::string junk = dir_ / "junk.db";
  WriteFileAtomic(junk, std::string(4096, 'x'));
  SetRepositoryLocation(junk);
  try {
    std::string text = "'Orders'";
    GetTranslation(kEnglish, kGerman, text);
    FAIL() << "no exception";
  } catch (const EFileError& error) {
    EXPECT_NE(std::string(error.what()).find(junk), std::string::npos) << error.what();
  }
  EXPECT_THROW(AddTranslation(kEnglish, kGerman, "a", "b"), EFileError);
}

// A file of the first layout kept every translation of an original with its last use: it is
// migrated on opening, the most recently used translation of each original kept, the others in
// the history, and its sources indexed for suggestions.
TEST_F(FileRepository, FirstLayoutIsMigratedWithoutLosingAnEntry) {
  ForceDirectories(ExtractFilePath(file_));
  Sql("CREATE TABLE translations (source TEXT NOT NULL, target TEXT NOT NULL, original BLOB NOT NULL,"
      " translation BLOB NOT NULL, last_use REAL NOT NULL, UNIQUE (source, target, original, translation));"
      "CREATE INDEX translations_lookup ON translations (source, target, original, last_use);"
      "INSERT INTO translations VALUES ('en-US', 'de-DE', X'274F70656E27', X'274F6666656E27', 46000.5);"
      "INSERT INTO translations VALUES ('en-US', 'de-DE', X'274F70656E27', X'27D666666E656E27', 46002.5);"
      "INSERT INTO translations VALUES ('en-US', 'de-DE', X'274F70656E27', X'274175662027', 46001.5);"
      // 'Заказы' (1251) -> 'Orders'
      "INSERT INTO translations VALUES ('ru-RU', 'en-US', X'27C7E0EAE0E7FB27', X'274F726465727327', "
      "46000.5);");
  const std::vector<TRepositoryEntry> entries = ListTranslations();
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0], (TRepositoryEntry{"en-US", "de-DE", "'Open'",
                                          "'\xD6"
                                          "ffnen'",
                                          46002.5}));
  EXPECT_EQ(entries[1].Translation, "'Orders'");
  const std::vector<TReplacedTranslation> history = ListReplacedTranslations();
  ASSERT_EQ(history.size(), 2u);
  EXPECT_EQ(history[0].Entry.Translation, "'Offen'");
  EXPECT_EQ(history[0].Replaced, 46001.5);
  EXPECT_EQ(history[1].Entry.Translation, "'Auf '");
  EXPECT_EQ(history[1].Replaced, 46002.5);
  const std::vector<TSuggestion> found = FindSimilarTranslations(kRussian, StrToLCID("en-US"), "Заказы:");
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0].Similarity, 100);
  // Opened again: nothing more to migrate, nothing changed.
  SetRepositoryLocation(file_);
  EXPECT_EQ(ListTranslations(), entries);
  EXPECT_EQ(ListReplacedTranslations(), history);
}

TEST_F(FileRepository, NewerLayoutIsRefusedAndLeftAlone) {
  AddTranslation(kEnglish, kGerman, "'Orders'", "'Bestellungen'");
  SetRepositoryLocation("");
  Sql("PRAGMA user_version = 7");
  SetRepositoryLocation(file_);
  try {
    ListTranslations();
    FAIL() << "no exception";
  } catch (const EFileError& error) {
    EXPECT_NE(std::string(error.what()).find("newer version of vaq"), std::string::npos) << error.what();
    EXPECT_NE(std::string(error.what()).find(file_), std::string::npos) << error.what();
  }
}

// ---- the server store ----

TEST(ServerRepository, PasswordsAreMaskedInWhatIsShown) {
  EXPECT_EQ(MaskRepositoryPassword("postgresql://anna:s3cr%40t@db.example:5432/vaq?sslmode=require"),
            "postgresql://anna:***@db.example:5432/vaq?sslmode=require");
  EXPECT_EQ(MaskRepositoryPassword("postgres://db/vaq?user=anna&password=secret&sslmode=verify-full"),
            "postgres://db/vaq?user=anna&password=***&sslmode=verify-full");
  EXPECT_EQ(MaskRepositoryPassword("POSTGRESQL://anna@db/vaq?password=x"),
            "POSTGRESQL://anna@db/vaq?password=***");
  EXPECT_EQ(MaskRepositoryPassword("postgresql://db:5432/vaq"), "postgresql://db:5432/vaq");
  EXPECT_EQ(MaskRepositoryPassword("/home/anna/pass:word@x.db"), "/home/anna/pass:word@x.db");
  EXPECT_TRUE(IsServerLocation("postgresql://"));
  EXPECT_TRUE(IsServerLocation("Postgres://db/vaq"));
  EXPECT_FALSE(IsServerLocation("postgresql.db"));
}

// A server that is not there: the failure names the repository without its password, carries
// libpq's message, and the next call fails at once instead of trying again.
TEST(ServerRepository, UnreachableServerFailsWithItsMessageAndIsNotAskedAgainAtOnce) {
  const testing::TempDir dir(testing::TempDir::kConfig);
  SetRepositoryLocation("postgresql://anna:secret@/vaq?host=" + dir.Path() + "/nowhere");
  std::string first;
  try {
    CheckRepository();
    FAIL() << "no exception";
  } catch (const EVaqError& error) {
    first = error.what();
  }
  EXPECT_NE(first.find("Cannot connect to the translation repository postgresql://anna:***@/vaq"),
            std::string::npos)
      << first;
  EXPECT_NE(first.find("nowhere"), std::string::npos) << first;  // libpq names the socket
  EXPECT_EQ(first.find("secret"), std::string::npos) << first;
  std::string text = "'Orders'";
  try {
    GetTranslation(kEnglish, kGerman, text);
    FAIL() << "no exception";
  } catch (const EVaqError& error) {
    EXPECT_EQ(error.what(), first);
  }
  EXPECT_THROW(FindSimilarTranslations(kEnglish, kGerman, "Orders"), EVaqError);
  // libpq quotes a part of the URI it cannot read, which may be the password.
  for (const std::string uri :
       {"postgresql://anna:se%zzcret@/vaq", "postgresql:///vaq?password=se%zzcret&x=1"}) {
    SetRepositoryLocation(uri);
    try {
      CheckRepository();
      FAIL() << "no exception";
    } catch (const EVaqError& error) {
      EXPECT_EQ(std::string(error.what()).find("zzcret"), std::string::npos) << error.what();
      EXPECT_NE(std::string(error.what()).find("***"), std::string::npos) << error.what();
    }
  }
  SetRepositoryLocation("");
}

// A server that takes the connection but never answers: connect_timeout ends the wait.
TEST(ServerRepository, SilentServerTimesOut) {
  const int listener = socket(AF_INET, SOCK_STREAM, 0);
  ASSERT_GE(listener, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  ASSERT_EQ(listen(listener, 4), 0);
  socklen_t length = sizeof address;
  ASSERT_EQ(getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length), 0);
  const char* timeout = std::getenv("PGCONNECT_TIMEOUT");
  const std::string saved = timeout ? timeout : "";
  unsetenv("PGCONNECT_TIMEOUT");
  SetRepositoryLocation("postgresql://127.0.0.1:" + std::to_string(ntohs(address.sin_port)) +
                        "/vaq?sslmode=disable");
  const auto start = std::chrono::steady_clock::now();
  EXPECT_THROW(CheckRepository(), EVaqError);
  const auto waited = std::chrono::steady_clock::now() - start;
  // The default of 5 s, not a hang (a generous bound: this is about ending, not speed).
  EXPECT_GE(waited, std::chrono::seconds(4));
  EXPECT_LT(waited, std::chrono::seconds(30));
  SetRepositoryLocation("");
  if (timeout) setenv("PGCONNECT_TIMEOUT", saved.c_str(), 1);
  close(listener);
}

TEST(ServerRepository, NewerSchemaIsRefused) {
  if (!testing::TTestDatabase::Available()) GTEST_SKIP() << testing::TTestDatabase::kSkipReason;
  const testing::TempDir dir(testing::TempDir::kConfig);
  const testing::TTestDatabase database;
  SetRepositoryLocation(database.Uri());
  AddTranslation(kEnglish, kGerman, "'Orders'", "'Bestellungen'");
  SetRepositoryLocation("");
  database.Exec("UPDATE vaq_repository_schema SET version = 2");
  SetRepositoryLocation(database.Uri());
  try {
    ListTranslations();
    FAIL() << "no exception";
  } catch (const EVaqError& error) {
    EXPECT_NE(std::string(error.what()).find("newer version of vaq (schema 2; this version knows 1)"),
              std::string::npos)
        << error.what();
  }
  SetRepositoryLocation("");
}

}  // namespace
}  // namespace vaq
