#include "tests/support/CommaDecimalLocale.h"

#include <clocale>
#include <cstdlib>
#include <initializer_list>

namespace Testing {

namespace {

const char* TryInstalled() {
  for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "ru_RU.UTF-8"}) {
    // Taken only if it really writes numbers with a comma, or the tests would prove nothing.
    if (std::setlocale(LC_ALL, name) && std::localeconv()->decimal_point[0] == ',') return name;
  }
  std::setlocale(LC_ALL, "C");
  return nullptr;
}

}  // namespace

CommaDecimalLocale::CommaDecimalLocale() {
  _name = TryInstalled();
#ifdef BRAKKOR_TEST_LOCPATH
  if (_name == nullptr) {
    // The C library looks for locales in LOCPATH on every setlocale.
    ::setenv("LOCPATH", BRAKKOR_TEST_LOCPATH, 1);
    _name = TryInstalled();
    ::unsetenv("LOCPATH");
  }
#endif
}

void CommaDecimalLocale::Restore() {
  if (_name != nullptr) std::setlocale(LC_ALL, "C");
}

}  // namespace Testing
