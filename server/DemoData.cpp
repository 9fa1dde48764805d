// Building the demo data set from a seeded generator, so that the shipped
// file can be made again byte for byte.
#include "server/DemoData.h"

#include <cstdio>
#include <random>
#include <string>

#include "platform/text/CodePage.h"

namespace roro {
namespace {

constexpr const char8_t* kGroups[] = {u8"Общий зал", u8"VIP", u8"Студенты", u8"Сотрудники", u8"Турнирный"};
constexpr const char8_t* kFirstNames[] = {u8"Алексей", u8"Борис",  u8"Виктор",  u8"Григорий", u8"Дмитрий",
                                          u8"Евгений", u8"Иван",   u8"Кирилл",  u8"Леонид",   u8"Михаил",
                                          u8"Никита",  u8"Олег",   u8"Павел",   u8"Роман",    u8"Сергей"};
constexpr const char8_t* kLastNames[] = {u8"Иванов",  u8"Петров",   u8"Сидоров", u8"Смирнов",  u8"Кузнецов",
                                         u8"Попов",   u8"Соколов",  u8"Лебедев", u8"Козлов",   u8"Новиков",
                                         u8"Морозов", u8"Волков",   u8"Зайцев",  u8"Павлов",   u8"Семёнов"};
constexpr const char* kLoginStems[] = {"alex", "boris", "victor", "grisha", "dima", "zhenya", "vanya", "kirill",
                                       "lenya", "misha", "nikita", "oleg", "pasha", "roma", "serg"};

// Plain modulo rather than the standard distributions, whose results differ
// between standard libraries: the shipped file must not depend on the compiler.
int Between(std::mt19937& random, int low, int high) {
  return low + static_cast<int>(random() % static_cast<uint32_t>(high - low + 1));
}

template <size_t N>
size_t Pick(std::mt19937& random, const char8_t* const (&)[N]) {
  return static_cast<size_t>(Between(random, 0, static_cast<int>(N) - 1));
}

std::string MakeGuid(std::mt19937& random) {
  uint32_t part[4];
  for (uint32_t& p : part) p = random();
  char text[40];
  std::snprintf(text, sizeof text, "{%08X-%04X-%04X-%04X-%04X%08X}", part[0], part[1] >> 16, part[1] & 0xFFFF,
                part[2] >> 16, part[2] & 0xFFFF, part[3]);
  return text;
}

}  // namespace

AdminData MakeDemoData(uint32_t seed, int userCount) {
  std::mt19937 random(seed);
  AdminData data;
  data.apiPassword = kDemoApiPassword;
  for (const char8_t* group : kGroups) data.groups.push_back({plat::Ansi(group)});
  for (int i = 0; i < userCount; ++i) {
    User user;
    user.guid = MakeGuid(random);
    user.group = data.groups[static_cast<size_t>(i) % data.groups.size()].name;
    const size_t first = Pick(random, kFirstNames);
    const size_t last = Pick(random, kLastNames);
    user.name = plat::Ansi(kLastNames[last]) + " " + plat::Ansi(kFirstNames[first]);
    user.login = std::string(kLoginStems[first]) + std::to_string(100 + i);
    user.password = "pw" + std::to_string(Between(random, 10000, 99999));
    // Whole kopecks: between -500 and 3000 roubles, one in six in debt.
    const int kopecks = random() % 6 == 0 ? -Between(random, 100, 50000)
                                          : Between(random, 0, 300000);
    user.balance = kopecks / 100.0;
    const bool online = random() % 3 == 0;
    user.state = online ? 1 : 0;
    if (online) {
      user.clientIp = "192.168." + std::to_string(1 + i / 250) + "." + std::to_string(1 + i % 250);
    }
    // Minutes of 2024 (1 January 2024 is day 45292); one in ten never logged on.
    if (online || random() % 10 != 0) {
      user.lastLogon = 45292 + Between(random, 0, 366 * 24 * 60 - 1) / 1440.0;
      user.sessions = Between(random, 1, 400);
    }
    user.discount = random() % 4 == 0 ? 5 * Between(random, 1, 4) : 0;
    data.users.push_back(std::move(user));
  }
  return data;
}

}  // namespace roro
