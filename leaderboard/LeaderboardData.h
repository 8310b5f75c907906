#pragma once

// An asset type kept for content that names it; it carries nothing.
class LeaderboardData {};
