#include "templates/CommonUiServices.h"

#include "engine/core/StaticFacades.h"

namespace Game::ZelkoTemplates::UI {
namespace {
const Engine::StaticFacades::Registrar registrar("CommonUiServices",
                                                 [] { CommonUiServices::ResetStaticState(); });
}  // namespace

void CommonUiServices::RequestAuthorization(bool atStart, bool isInitial) {
  if (RequestTrackingAuthorization) RequestTrackingAuthorization(atStart, isInitial);
}

void CommonUiServices::ExecuteCallback() {
  if (ContinueTrackingAuthorization) ContinueTrackingAuthorization();
}

void CommonUiServices::Report(const std::string& name, const AnalyticsParameters& parameters) {
  if (ReportAnalytics) ReportAnalytics(name, parameters);
}

void CommonUiServices::ReportAttributionEvent(const std::string& name, const AttributionValues& values) {
  if (ReportAttribution) ReportAttribution(name, values);
}

void CommonUiServices::ResetStaticState() {
  CustomTrackingScreenRequested.Clear();
  TrackingStatusChanged.Clear();
  RequestTrackingAuthorization = nullptr;
  ContinueTrackingAuthorization = nullptr;
  ReportAnalytics = nullptr;
  ReportAttribution = nullptr;
}

}  // namespace Game::ZelkoTemplates::UI
