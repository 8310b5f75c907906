#pragma once

#include <optional>
#include <string>
#include <vector>

namespace TestSupport {

// Reads what a ServiceProcess stored: its SQLite file opened read-only for each query, so the
// service's own connection and WAL are left as they are.
class ServiceDatabase {
 public:
  using Row = std::vector<std::optional<std::string>>;

  // The database file in the folder given to ServiceProcess.
  explicit ServiceDatabase(std::string folder);

  // Every row of `sql` (no parameters), each column as text or nullopt for NULL. An SQL error is
  // thrown as std::runtime_error, so a test sees the statement that failed.
  std::vector<Row> Query(const std::string& sql) const;

 private:
  std::string _path;
};

}  // namespace TestSupport
