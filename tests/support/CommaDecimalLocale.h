#pragma once

namespace Testing {

// Puts the process in a locale whose decimal separator is a comma, for the tests that prove text is
// never written or read in the process's locale; back to "C" on Restore or when destroyed. It takes
// an installed locale, else the one the build compiles for the tests (where the locale sources are).
class CommaDecimalLocale {
 public:
  CommaDecimalLocale();
  ~CommaDecimalLocale() { Restore(); }
  CommaDecimalLocale(const CommaDecimalLocale&) = delete;
  CommaDecimalLocale& operator=(const CommaDecimalLocale&) = delete;

  // The locale in use; null when none could be had (the test skips).
  const char* Name() const { return _name; }
  void Restore();

 private:
  const char* _name = nullptr;
};

}  // namespace Testing
