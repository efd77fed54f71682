// The agent asked through its window, against a stand-in agent of the test's own on another
// thread: what it is sent, and what comes of each kind of answer.

#include "windows/pageant.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "standin_agent.h"
#include "starter.h"
#include "windows/unique_handle.h"

namespace {

using Behaviour = StandinAgent::Behaviour;

const std::string& kEd25519 = kStandinEd25519;
const std::string& kRsa = kStandinRsa;

struct AgentCase {
  const char* name;
  Behaviour behaviour;
  std::vector<std::string> held;
  std::vector<std::string> keys;  // what PageantKeys gives
  friend std::ostream& operator<<(std::ostream& out, const AgentCase& c) { return out << c.name; }
};

const AgentCase kAgentCases[] = {
    {"HoldsTwoKeys", Behaviour::kHoldsKeys, {kEd25519, kRsa}, {kEd25519, kRsa}},
    {"HoldsOneKey", Behaviour::kHoldsKeys, {kRsa}, {kRsa}},
    {"Empty", Behaviour::kHoldsKeys, {}, {}},
    {"AnswersFailure", Behaviour::kAnswersFailure, {kEd25519}, {}},
    {"AnswersALengthPastTheMemory", Behaviour::kAnswersOversized, {kEd25519}, {}},
    {"CountsAKeyItDoesNotList", Behaviour::kAnswersCountTooLarge, {kEd25519, kRsa}, {}},
    {"ReturnsZero", Behaviour::kReturnsZero, {kEd25519}, {}},
    {"NeverAnswers", Behaviour::kNeverAnswers, {kEd25519}, {}},
};

std::string ExpectedMappingName(DWORD thread = GetCurrentThreadId()) {
  char name[32];
  std::snprintf(name, sizeof name, "PageantRequest%08lx", static_cast<unsigned long>(thread));
  return name;
}

class PageantKeysTest : public testing::TestWithParam<AgentCase> {};

TEST_P(PageantKeysTest, SendsOneRequestAndKeepsOnlyAWholeList) {
  const AgentCase& c = GetParam();
  StandinAgent agent(c.behaviour, c.held);
  ASSERT_TRUE(agent.running());

  const ULONGLONG start = GetTickCount64();
  const std::optional<std::vector<std::string>> keys = PageantKeys();
  const ULONGLONG elapsed = GetTickCount64() - start;

  EXPECT_EQ(keys, c.keys);
  // A hung agent holds the asker for the time-out, and not much longer.
  EXPECT_LT(elapsed, kPageantTimeoutMs + 1500u);
  if (c.behaviour == Behaviour::kNeverAnswers) {
    EXPECT_GE(elapsed + 100, kPageantTimeoutMs);
  }

  ASSERT_EQ(agent.requestsSeen(), 1);
  const StandinAgent::Request request = agent.requests().front();
  EXPECT_EQ(request.tag, 0x804e50bau);
  EXPECT_EQ(request.mappingName, ExpectedMappingName());
  EXPECT_EQ(request.nameBytes, request.mappingName.size() + 1);
  EXPECT_TRUE(request.opened);
  EXPECT_TRUE(request.ownedByUser);
  EXPECT_EQ(request.message, std::string("\0\0\0\x01\x0b", 5));
}

INSTANTIATE_TEST_SUITE_P(Table, PageantKeysTest, testing::ValuesIn(kAgentCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PageantKeys, NoWindowNoAgent) { EXPECT_EQ(PageantKeys(), std::nullopt); }

// Each call's memory is gone when it returns: the next call on the thread makes it anew.
TEST(PageantKeys, AskedAgainOnTheSameThread) {
  StandinAgent agent(Behaviour::kHoldsKeys, {kEd25519});
  EXPECT_EQ(PageantKeys(), std::vector<std::string>{kEd25519});
  EXPECT_EQ(PageantKeys(), std::vector<std::string>{kEd25519});
  EXPECT_EQ(agent.requestsSeen(), 2);
}

// Memory of the name that another program made first is not used, nor is the agent asked.
TEST(PageantKeys, MemoryOfThatNameMadeBeforehand) {
  StandinAgent agent(Behaviour::kHoldsKeys, {kEd25519});
  const UniqueHandle squatter(CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0,
                                                 kPageantMappingBytes,
                                                 ExpectedMappingName().c_str()));
  ASSERT_TRUE(squatter);
  EXPECT_EQ(PageantKeys(), std::vector<std::string>{});
  EXPECT_EQ(agent.requestsSeen(), 0);
}

// Threads that ask at once each get memory of their own, named by their id, whatever its
// digits: among this many ids, one at least has a letter for a digit.
TEST(PageantKeys, ThreadsAskingAtOnce) {
  StandinAgent agent(Behaviour::kHoldsKeys, {kRsa});
  constexpr int kThreads = 8;
  std::vector<std::string> expectedNames(kThreads);
  std::vector<std::optional<std::vector<std::string>>> answers(kThreads);
  std::vector<std::thread> threads;
  for (int i = 0; i < kThreads; ++i) {
    threads.emplace_back([&, i] {
      expectedNames[i] = ExpectedMappingName();
      answers[i] = PageantKeys();
    });
  }
  for (std::thread& thread : threads) thread.join();

  std::set<std::string> namesSeen;
  for (const StandinAgent::Request& request : agent.requests()) {
    namesSeen.insert(request.mappingName);
  }
  EXPECT_EQ(namesSeen, std::set<std::string>(expectedNames.begin(), expectedNames.end()));
  EXPECT_EQ(namesSeen.size(), static_cast<std::size_t>(kThreads));
  EXPECT_TRUE(std::any_of(namesSeen.begin(), namesSeen.end(), [](const std::string& name) {
    return name.find_first_of("abcdef", std::string("PageantRequest").size()) != std::string::npos;
  }));
  for (const auto& answer : answers) EXPECT_EQ(answer, std::vector<std::string>{kRsa});
}

// Another process finds the window and names memory the agent can open and read as its user's.
TEST(PageantKeys, AskedFromAnotherProcess) {
  const std::string asker = "\"" + BinaryDir() + "\\agent_asker.exe\"";
  EXPECT_EQ(StartAndWait(asker, std::nullopt).exitCode, 255u);
  {
    StandinAgent agent(Behaviour::kHoldsKeys, {kEd25519, kRsa});
    EXPECT_EQ(StartAndWait(asker, std::nullopt).exitCode, 2u);
    ASSERT_EQ(agent.requestsSeen(), 1);
    const StandinAgent::Request request = agent.requests().front();
    EXPECT_TRUE(request.mappingName.starts_with("PageantRequest"));
    EXPECT_NE(request.mappingName, ExpectedMappingName());
    EXPECT_TRUE(request.ownedByUser);
    EXPECT_EQ(request.message, std::string("\0\0\0\x01\x0b", 5));
  }
  StandinAgent hung(Behaviour::kNeverAnswers, {kEd25519});
  const ULONGLONG start = GetTickCount64();
  const Finished finished = StartAndWait(asker, std::nullopt);
  EXPECT_TRUE(finished.exited);
  EXPECT_EQ(finished.exitCode, 0u);
  EXPECT_LT(GetTickCount64() - start, kPageantTimeoutMs + 3000u);
}

}  // namespace
