/*
 * Looks up the embedded dashboard files by exact path in a table compiled into the program, and
 * supplies the policy text served with them. Returned pointers refer to static storage, so callers
 * must not free them.
 */
#include "server/DashboardPage.h"

#include <iterator>

namespace Server {

namespace {

// Made at build time from server/dashboard/ by server/dashboard/embed.cmake.
const DashboardPage::File kFiles[] = {
#include "DashboardFiles.inc"
};

}  // namespace

const DashboardPage::File* DashboardPage::Find(const std::string& path) {
  for (const auto& file : kFiles) {
    if (path == file.path) return &file;
  }
  return nullptr;
}

const char* DashboardPage::ContentSecurityPolicy() {
  return "default-src 'none'; script-src 'self'; style-src 'self'; img-src 'self' data:; connect-src 'self'; "
         "form-action 'none'; base-uri 'none'; frame-ancestors 'none'";
}

}  // namespace Server
