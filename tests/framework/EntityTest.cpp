// Entities: identifiers, the per-class registry, and persistence as JSON in
// the preference store, across runs through a real SQLite file.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "framework/EntityDefinitions.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/World.hpp"
#include "platform/storage/JsonSerializer.hpp"
#include "platform/storage/PreferenceStore.hpp"
#include "platform/storage/Preferences.hpp"
#include "tests/support/TempFolder.hpp"

using Vantorel::ManagerFramework::Entity;
namespace fs = std::filesystem;

namespace EntityTestTypes {

class Progress : public Entity<Progress> {
 public:
  int32_t Level = 0;
  std::vector<std::string> LastLevels;
  CYCLONE_JSON_FIELDS(Progress, Level, LastLevels)

 protected:
  bool Init() override { return true; }
};

class Wallet : public Entity<Wallet> {
 public:
  int32_t Gold = 100;
  float Bonus = 0.5f;
  CYCLONE_JSON_FIELDS(Wallet, Gold, Bonus)

 protected:
  bool Init() override { return true; }
};

class Broken : public Entity<Broken> {
 public:
  int32_t Unused = 0;
  CYCLONE_JSON_FIELDS(Broken, Unused)

 protected:
  bool Init() override { return false; }
};

// Declared with another class as its type argument.
class Mislabelled : public Entity<Wallet> {
 protected:
  bool Init() override { return true; }
};

}  // namespace EntityTestTypes

using namespace EntityTestTypes;

class EntityTest : public ::testing::Test {
 protected:
  Platform::CapturingLogSink log;
  Platform::World world;
};

TEST(EntityIds, FollowTheIdentifierRule) {
  struct Case {
    std::string id;
    bool accepted;
  };
  const Case cases[] = {
      {"default", true},
      {"ABCD", true},
      {"abcd", true},
      {"0123", true},
      {"A1b2C3d4E5f6G7h8I9j0K1l2M3n4O5p6", true},  // 32
      {"abcd\n", true},                            // one trailing line feed
      {"abc", false},
      {"A1b2C3d4E5f6G7h8I9j0K1l2M3n4O5p6Q", false},  // 33
      {"ab-cd", false},
      {"ab cd", false},
      {"", false},
      {"abcd\n\n", false},
      {"\nabcd", false},
      {"caf\xc3\xa9", false},
      // The edges of each character range, one past each edge.
      {"AZaz09", true},
      {"abc@", false},
      {"abc[", false},
      {"abc`", false},
      {"abc{", false},
      {"abc/", false},
      {"abc:", false},
      {std::string("abcd\0", 5), false},
      {"abc\n", false},                              // the line feed is not a character of the id
      {"A1b2C3d4E5f6G7h8I9j0K1l2M3n4O5p6\n", true},  // 32 and a line feed
  };
  for (const Case& c : cases) {
    Platform::World run;
    auto entity = Progress::Create();
    EXPECT_EQ(entity->Register(c.id), c.accepted) << '"' << c.id << '"';
    EXPECT_EQ(entity->Id(), c.accepted ? c.id : "");
  }
}

TEST_F(EntityTest, RegisteringFillsTheClassRegistryOnce) {
  auto progress = Progress::Create();
  EXPECT_EQ(Progress::Get("default"), nullptr);
  ASSERT_TRUE(progress->Register("default"));
  EXPECT_EQ(Progress::Get("default"), progress);
  EXPECT_EQ(Progress::Get("DEFAULT"), nullptr);  // ids are case-sensitive keys
  EXPECT_EQ(Progress::Ids(), (std::vector<std::string>{"default"}));

  // The same entity again, even under another valid id: refused.
  EXPECT_FALSE(progress->Register("other1"));
  EXPECT_EQ(progress->Id(), "default");

  // Another entity under a taken id: refused, and it stays unregistered, so
  // Save and Load do nothing.
  auto second = Progress::Create();
  second->Level = 9;
  EXPECT_FALSE(second->Register("default"));
  EXPECT_EQ(second->Id(), "");
  second->Save();
  EXPECT_FALSE(Platform::Preferences::Has("__ENTITY(Progress)#"));
  EXPECT_FALSE(Platform::Preferences::Has("__ENTITY(Progress)#default"));

  ASSERT_TRUE(second->Register("spare"));
  EXPECT_EQ(Progress::Ids(), (std::vector<std::string>{"default", "spare"}));
}

TEST_F(EntityTest, EachClassHasItsOwnRegistryAndKey) {
  auto progress = Progress::Create();
  auto wallet = Wallet::Create();
  ASSERT_TRUE(progress->Register("default"));
  ASSERT_TRUE(wallet->Register("default"));
  progress->Level = 3;
  progress->LastLevels = {"_Level 1", "_Level 2"};
  progress->Save();
  wallet->Save();
  EXPECT_EQ(Platform::Preferences::Get("__ENTITY(Progress)#default"),
            R"({"Level":3,"LastLevels":["_Level 1","_Level 2"]})");
  EXPECT_EQ(Platform::Preferences::Get("__ENTITY(Wallet)#default"), R"({"Gold":100,"Bonus":0.5})");
}

TEST_F(EntityTest, LoadOverwritesWhatTheTextHasAndKeepsTheRest) {
  auto wallet = Wallet::Create();
  ASSERT_TRUE(wallet->Register("default"));
  wallet->Load();  // nothing stored: defaults stay
  EXPECT_EQ(wallet->Gold, 100);
  // Text from an older build lacks Bonus; a newer one adds an unknown member.
  wallet->Bonus = 2.0f;
  Platform::Preferences::Set("__ENTITY(Wallet)#default", R"({"Gold":250,"Gems":4})");
  wallet->Load();
  EXPECT_EQ(wallet->Gold, 250);
  EXPECT_EQ(wallet->Bonus, 2.0f);
}

TEST_F(EntityTest, BadStoredTextIsReportedAndLosesNothing) {
  auto wallet = Wallet::Create();
  ASSERT_TRUE(wallet->Register("default"));
  wallet->Gold = 70;

  // Not JSON: values kept, a clear error naming the key, and the text kept
  // aside so a later Save does not destroy the only copy.
  Platform::Preferences::Set("__ENTITY(Wallet)#default", "Gold=5000");
  wallet->Load();
  EXPECT_EQ(wallet->Gold, 70);
  EXPECT_GE(log.Count(Platform::LogType::Error, "__ENTITY(Wallet)#default"), 1);
  wallet->Save();
  EXPECT_EQ(Platform::Preferences::Get("__ENTITY(Wallet)#default.unreadable"), "Gold=5000");

  // A member of the wrong type keeps its field; the others still load.
  log.Clear();
  Platform::Preferences::Set("__ENTITY(Wallet)#default", R"({"Gold":"lots","Bonus":1.5})");
  wallet->Load();
  EXPECT_EQ(wallet->Gold, 70);
  EXPECT_EQ(wallet->Bonus, 1.5f);
  EXPECT_GE(log.Count(Platform::LogType::Warning, "Gold"), 1);
}

// Stored text is outside data: a tampered or damaged store may hold anything.
// Text nested far deeper than any record is kept aside like other unreadable
// text; deep brackets inside a string are only characters.
TEST_F(EntityTest, HostileStoredTextIsReadOrKeptAsideWithoutCrashing) {
  const size_t deep = 100000;
  auto nested = [&](const std::string& open, const std::string& close) {
    std::string text;
    for (size_t i = 0; i < deep; ++i) text += open;
    for (size_t i = 0; i < deep; ++i) text += close;
    return text;
  };
  auto flat = [&] {
    std::string text = "1";
    for (size_t i = 1; i < deep; ++i) text += ",1";
    return text;
  };
  struct Case {
    const char* name;
    std::string text;
    bool readable;
  };
  const Case cases[] = {
      {"deep arrays", nested("[", "]"), false},
      {"deep objects", nested("{\"a\":", "}"), false},
      {"deep member", "{\"Gold\":" + nested("[", "]") + "}", false},
      {"deep unknown member", "{\"Gold\":5,\"x\":" + nested("{\"a\":", "}") + "}", false},
      {"deep and unclosed", std::string(deep, '['), false},
      {"huge number", "{\"Gold\":" + std::string(deep, '9') + "}", false},
      {"huge flat array member", "{\"Gold\":5,\"x\":[" + flat() + "]}", true},
      {"brackets in a string", "{\"Gold\":5,\"note\":\"" + std::string(deep, '[') + "\"}", true},
  };
  auto wallet = Wallet::Create();
  ASSERT_TRUE(wallet->Register("default"));
  const std::string key = "__ENTITY(Wallet)#default";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    log.Clear();
    Platform::Preferences::Delete(key + ".unreadable");
    wallet->Gold = 70;
    Platform::Preferences::Set(key, c.text);
    wallet->Load();
    if (c.readable) {
      EXPECT_FALSE(Platform::Preferences::Has(key + ".unreadable"));
    } else {
      EXPECT_EQ(wallet->Gold, 70);
      EXPECT_EQ(Platform::Preferences::Get(key + ".unreadable"), c.text);
      EXPECT_GE(log.Count(Platform::LogType::Error, key), 1);
    }
    // Every log line quotes a short excerpt, never the whole text.
    for (const auto& entry : log.entries) EXPECT_LT(entry.message.size(), 1000u);
  }
  EXPECT_EQ(wallet->Gold, 5);  // the last text was readable
}

TEST_F(EntityTest, ConstructionChecksTheClassAndInit) {
  try {
    Broken::Create();
    FAIL() << "Init returned false";
  } catch (const std::logic_error& e) {
    EXPECT_STREQ(e.what(), "Cannot initialize entity!");
  }
  auto mislabelled = std::make_shared<Mislabelled>();
  try {
    mislabelled->Register("default");
    FAIL() << "type argument is not the class";
  } catch (const std::invalid_argument& e) {
    EXPECT_NE(std::string(e.what()).find("Derived class type mismatch!"), std::string::npos);
    EXPECT_NE(std::string(e.what()).find("TEntity"), std::string::npos);
  }
  EXPECT_EQ(Wallet::Get("default"), nullptr);
}

TEST_F(EntityTest, AnEntityTheRegistryCannotShareIsAProgrammingError) {
  Wallet onTheStack;
  EXPECT_THROW(onTheStack.Register("default"), std::logic_error);
  EXPECT_TRUE(Wallet::Ids().empty());
}

TEST(EntityRuns, WhatOneRunSavesTheNextLoadsFromTheFile) {
  TestSupport::TempFolder folder;
  const fs::path file = folder / "entities.db";
  Platform::CapturingLogSink log;
  {
    Platform::World run;
    run.AddService(Platform::PreferenceStore::OpenFile(file));
    auto progress = Progress::Create();
    ASSERT_TRUE(progress->Register("default"));
    progress->Level = 12;
    progress->LastLevels = {"_Level 4", "_Level 7"};
    progress->Save();
    auto wallet = Wallet::Create();
    ASSERT_TRUE(wallet->Register("default"));
    wallet->Gold = -20;
    wallet->Bonus = 0.1f;
    wallet->Save();
    run.Step();  // the store commits at the end of the frame
  }
  {
    Platform::World run;
    run.AddService(Platform::PreferenceStore::OpenFile(file));
    // A new run: the registry starts empty.
    EXPECT_EQ(Progress::Get("default"), nullptr);
    EXPECT_TRUE(Progress::Ids().empty());
    auto progress = Progress::Create();
    ASSERT_TRUE(progress->Register("default"));
    progress->Load();
    EXPECT_EQ(progress->Level, 12);
    EXPECT_EQ(progress->LastLevels, (std::vector<std::string>{"_Level 4", "_Level 7"}));
    auto wallet = Wallet::Create();
    ASSERT_TRUE(wallet->Register("default"));
    wallet->Load();
    EXPECT_EQ(wallet->Gold, -20);
    EXPECT_EQ(wallet->Bonus, 0.1f);
  }
  EXPECT_EQ(log.Count(Platform::LogType::Error), 0);
}
