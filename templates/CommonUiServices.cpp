/*
 * Passes attribution events from the common views to a hook set by the program, and clears that
 * hook when the registered reset callback runs.
 */
#include "templates/CommonUiServices.h"

#include "engine/core/StaticFacades.h"

namespace Game::ZelkoTemplates::UI {
namespace {
const Engine::StaticFacades::Registrar registrar("CommonUiServices",
                                                 [] { CommonUiServices::ResetStaticState(); });
}  // namespace

void CommonUiServices::ReportAttributionEvent(const std::string& name, const AttributionValues& values) {
  if (ReportAttribution) ReportAttribution(name, values);
}

void CommonUiServices::ResetStaticState() {
  ReportAttribution = nullptr;
}

}  // namespace Game::ZelkoTemplates::UI
