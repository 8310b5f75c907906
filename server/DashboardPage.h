#pragma once

#include <string>

namespace Server {

// The studio's dashboard: an HTML page, its script and style, built into the program (no files to ship, no
// download at run time). The page holds no data; it asks for the admin token and reads the admin API with it.
class DashboardPage {
 public:
  struct File {
    const char* path;
    const char* contentType;
    const char* body;
  };

  // The file served at `path` ("/admin/dashboard", "/admin/dashboard.js" …), or null.
  static const File* Find(const std::string& path);
  // Headers every file of the page carries: its script and style come only from this origin, it may not be
  // framed, and nothing of it is cached or sent as a referrer.
  static const char* ContentSecurityPolicy();
};

}  // namespace Server
