/*
 * Answers each device question from the provider currently bound, or with a fixed fallback while
 * the pointer is null, so callers need no check of their own. The provider is not owned: whoever
 * binds it must keep it alive until another is bound or Bind(nullptr) is called. LanguageName
 * works without a provider, from its own table.
 */
#include "engine/device/SystemInfo.h"

#include "engine/device/SystemInfoProvider.h"

namespace Engine {
namespace {
SystemInfoProvider* g_provider = nullptr;
}

std::string SystemInfo::OperatingSystem() {
  return g_provider ? g_provider->OperatingSystem() : "Unknown";
}

std::string SystemInfo::DeviceModel() {
  return g_provider ? g_provider->DeviceModel() : "Unknown";
}

std::string SystemInfo::DeviceUniqueIdentifier() {
  return g_provider ? g_provider->DeviceUniqueIdentifier() : "";
}

std::string SystemInfo::SystemLanguage() {
  return g_provider ? g_provider->SystemLanguage() : "English";
}

NetworkReachability SystemInfo::InternetReachability() {
  return g_provider ? g_provider->InternetReachability() : NetworkReachability::NotReachable;
}

std::string SystemInfo::LanguageName(const std::string& locale) {
  static const struct {
    const char* code;
    const char* name;
  } languages[] = {
      {"ar", "Arabic"},    {"cs", "Czech"},     {"da", "Danish"},     {"de", "German"},
      {"el", "Greek"},     {"en", "English"},   {"es", "Spanish"},    {"fi", "Finnish"},
      {"fr", "French"},    {"he", "Hebrew"},    {"hu", "Hungarian"},  {"id", "Indonesian"},
      {"it", "Italian"},   {"ja", "Japanese"},  {"ko", "Korean"},     {"nl", "Dutch"},
      {"no", "Norwegian"}, {"nb", "Norwegian"}, {"pl", "Polish"},     {"pt", "Portuguese"},
      {"ro", "Romanian"},  {"ru", "Russian"},   {"sv", "Swedish"},    {"th", "Thai"},
      {"tr", "Turkish"},   {"uk", "Ukrainian"}, {"vi", "Vietnamese"}, {"zh", "Chinese"},
  };
  // The first two characters select the language, so "de-DE" is looked up as "de" and gives
  // "German". substr stops at the end of the text, so an empty or one-letter locale matches no
  // entry and falls through to English.
  const std::string code = locale.substr(0, 2);
  for (const auto& language : languages)
    if (code == language.code) return language.name;
  return "English";
}

void SystemInfo::Bind(SystemInfoProvider* provider) {
  g_provider = provider;
}

SystemInfoProvider* SystemInfo::Bound() {
  return g_provider;
}

}  // namespace Engine
