// The system calls nocturo.exe makes, read from Wine's relay trace
// (WINEDEBUG=+relay with a RelayInclude list of the calls of interest).
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <ostream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "wine_session.h"

namespace nocturo::it {

// The calls traced under WINEDEBUG=+relay. Wine traces a call under the DLL
// that exports it; GetCurrentProcess is not reached through an export and
// shows nothing. Kept short: at 569 characters Wine 8 traced none of the
// kernel32 entries of the list, at 521 all of them.
inline constexpr const char* kRelayInclude =
    "advapi32.OpenProcessToken;advapi32.LookupPrivilegeValueA;advapi32.AdjustTokenPrivileges;"
    "user32.ExitWindowsEx;powrprof.SetSuspendState;kernel32.SetSystemPowerState;"
    "kernel32.SystemTimeToFileTime;kernel32.LocalFileTimeToFileTime;"
    "kernel32.CreateWaitableTimerA;kernel32.SetWaitableTimer;kernel32.WaitForSingleObject;"
    "kernel32.SetThreadExecutionState;kernel32.CloseHandle;kernel32.CreateToolhelp32Snapshot;"
    "kernel32.Process32First;kernel32.Process32Next;kernel32.OpenProcess;"
    "kernel32.TerminateProcess";

inline const std::vector<std::string> kRelayEnv{"WINEDEBUG=+relay"};

struct TracedCall {
  std::string fn;                 // without its DLL
  std::vector<std::string> args;  // as Wine prints them: lower-case hex, strings quoted
  std::string ret;                // empty until its Ret line
};

inline std::ostream& operator<<(std::ostream& os, const TracedCall& c) {
  os << c.fn << "(";
  for (size_t i = 0; i < c.args.size(); ++i) os << (i ? "," : "") << c.args[i];
  os << ")";
  if (!c.ret.empty()) os << " -> " << c.ret;
  return os;
}

inline std::string Listing(const std::vector<TracedCall>& calls) {
  std::ostringstream os;
  for (const TracedCall& c : calls) os << "  " << c << "\n";
  return os.str();
}

// Splits "a,b \"x,y\",c" at the commas outside quotes.
inline std::vector<std::string> SplitArgs(const std::string& s) {
  std::vector<std::string> out;
  if (s.empty()) return out;
  std::string cur;
  bool quoted = false;
  for (size_t i = 0; i < s.size(); ++i) {
    char c = s[i];
    if (c == '\\' && quoted && i + 1 < s.size()) {
      cur += c;
      cur += s[++i];
      continue;
    }
    if (c == '"') quoted = !quoted;
    if (c == ',' && !quoted) {
      out.push_back(cur);
      cur.clear();
    } else {
      cur += c;
    }
  }
  out.push_back(cur);
  return out;
}

// The traced calls of nocturo.exe's own thread, in order. The first line of
// the log comes from that thread (the program has one); the programs Wine
// starts for it, such as wineboot for a shutdown, inherit the trace and are
// left out.
inline std::vector<TracedCall> TracedCalls(const std::string& log) {
  static const std::regex call(R"(^([0-9a-f]{4}):Call ([A-Za-z0-9_]+)\.([A-Za-z0-9_]+)\((.*)\) ret=[0-9a-f]+$)");
  static const std::regex ret(R"(^([0-9a-f]{4}):Ret  ([A-Za-z0-9_]+)\.([A-Za-z0-9_]+)\(\) retval=([0-9a-f]+) ret=[0-9a-f]+$)");
  static const std::regex tid(R"(^([0-9a-f]{4}):)");
  std::vector<TracedCall> calls;
  std::string thread;
  for (const std::string& line : SplitLines(log)) {
    std::smatch m;
    if (thread.empty()) {
      if (std::regex_search(line, m, tid)) thread = m[1];
      else continue;
    }
    if (line.compare(0, thread.size() + 1, thread + ":") != 0) continue;
    if (std::regex_match(line, m, call)) {
      calls.push_back({m[3], SplitArgs(m[4]), ""});
    } else if (std::regex_match(line, m, ret)) {
      for (auto it = calls.rbegin(); it != calls.rend(); ++it)
        if (it->fn == m[3] && it->ret.empty()) {
          it->ret = m[4];
          break;
        }
    }
  }
  return calls;
}

// Compares traced calls with patterns "Fn(arg,...)" or "Fn(arg,...) -> value".
// An argument or value is matched exactly as Wine prints it (hex, at least 8
// digits), or "*" for anything, "*text" for anything ending in text, or "@name"
// for a handle: bound where it is first seen, the same value afterwards.
class CallMatcher {
 public:
  // Empty when the call fits; otherwise why not.
  std::string Mismatch(const TracedCall& c, const std::string& pattern) {
    static const std::regex form(R"(^([A-Za-z0-9_]+)\((.*)\)(?: -> (\S+))?$)");
    std::smatch m;
    if (!std::regex_match(pattern, m, form)) return "bad pattern " + pattern;
    std::ostringstream actual;
    actual << c;
    const std::string why = "expected " + pattern + ", got " + actual.str();
    if (c.fn != m[1]) return why;
    std::vector<std::string> want = SplitArgs(m[2]);
    if (want.size() != c.args.size()) return why;
    std::map<std::string, std::string> bound = bound_;
    for (size_t i = 0; i < want.size(); ++i)
      if (!Fits(c.args[i], want[i], bound)) return why;
    if (m[3].matched && !Fits(c.ret, m[3], bound)) return why;
    bound_ = bound;
    return "";
  }

 private:
  static bool Fits(const std::string& value, const std::string& want,
                   std::map<std::string, std::string>& bound) {
    if (want.empty()) return value.empty();
    if (want[0] == '*') {
      std::string tail = want.substr(1);
      return value.size() >= tail.size() &&
             value.compare(value.size() - tail.size(), tail.size(), tail) == 0;
    }
    if (want[0] == '@') {
      auto [it, fresh] = bound.emplace(want, value);
      return fresh || it->second == value;
    }
    // The 64-bit relay prints whole registers: an argument of 32 bits (an
    // INT, a DWORD) is its low eight digits, the rest is whatever the
    // register held before.
    const auto hex = [](const std::string& t) {
      return !t.empty() && t.find_first_not_of("0123456789abcdef") == std::string::npos;
    };
    if (want.size() == 8 && value.size() > 8 && hex(want) && hex(value))
      return value.compare(value.size() - 8, 8, want) == 0;
    return value == want;
  }

  std::map<std::string, std::string> bound_;
};

// The calls from the first one named like the first pattern on, one per pattern.
inline void ExpectCallSequence(const std::vector<TracedCall>& calls,
                        const std::vector<std::string>& patterns) {
  ASSERT_FALSE(patterns.empty());
  const std::string first = patterns[0].substr(0, patterns[0].find('('));
  auto start = std::find_if(calls.begin(), calls.end(),
                            [&](const TracedCall& c) { return c.fn == first; });
  ASSERT_NE(start, calls.end()) << "no call of " << first << " in the trace:\n"
                                << Listing(calls);
  CallMatcher matcher;
  auto it = start;
  for (const std::string& p : patterns) {
    ASSERT_NE(it, calls.end()) << "the trace ends before " << p << ":\n" << Listing(calls);
    std::string why = matcher.Mismatch(*it++, p);
    ASSERT_EQ(why, "") << "call " << (it - start) << " of the sequence; the trace:\n"
                       << Listing(calls);
  }
}

// Whether the trace was on with this list: the absence of a call means
// something only then.
inline bool TracedWithOurList(const std::string& log) {
  return log.find(std::string("load_list L\"RelayInclude\" = L\"") +
                  std::string(kRelayInclude).substr(0, 60)) != std::string::npos;
}

inline bool CallsAny(const std::vector<TracedCall>& calls, const std::string& fn) {
  return std::any_of(calls.begin(), calls.end(), [&](const TracedCall& c) { return c.fn == fn; });
}

inline const std::vector<std::string> kPrivilege = {
    "OpenProcessToken(ffffffffffffffff,00000028,*)",
    "LookupPrivilegeValueA(00000000,*\"SeShutdownPrivilege\",*)",
    // The token; not disabling all; the request; 16 bytes; the previous state; its length.
    "AdjustTokenPrivileges(@token,00000000,*,00000010,*,*)",
    "CloseHandle(@token)",
};

inline std::vector<std::string> operator+(std::vector<std::string> a,
                                          const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// A value as the trace prints it.
inline std::string Hex8(unsigned v) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%08x", v);
  return buf;
}

}  // namespace nocturo::it
