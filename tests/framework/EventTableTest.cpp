// The bus's event-name table: exact byte matches at every name length, and
// entries that keep their address while the table grows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/EventTable.hpp"

using Vantorel::ManagerFramework::EventTable;

TEST(EventTable, FindsEveryNameExactlyAndKeepsEntriesInPlace) {
  EventTable<int> table;
  EXPECT_EQ(table.Find("GameStatus_Init"), nullptr);
  // Names of every length from 0 to 40 that differ from their neighbours in
  // a single byte: at the start, in the middle or at the end.
  std::vector<std::string> names;
  for (size_t length = 0; length <= 40; ++length) {
    std::string base(length, 'a');
    names.push_back(base);
    for (size_t at : {size_t{0}, length / 2, length - 1}) {
      if (length == 0) break;
      std::string changed = base;
      changed[at] = 'b';
      names.push_back(changed);
    }
  }
  std::vector<int*> addresses;
  int value = 0;
  for (const std::string& name : names) {
    int& entry = table.FindOrAdd(name);
    if (entry == 0) entry = ++value;
    addresses.push_back(&entry);
  }
  for (size_t i = 0; i < names.size(); ++i) {
    SCOPED_TRACE(names[i]);
    ASSERT_EQ(table.Find(names[i]), addresses[i]);  // same entry after every growth
    EXPECT_EQ(&table.FindOrAdd(names[i]), addresses[i]);
  }
  EXPECT_EQ(table.size(), static_cast<size_t>(value));
  EXPECT_EQ(table.Find("aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa"), nullptr);  // 41
  EXPECT_EQ(table.Find("A"), nullptr);                                          // case-sensitive
}
