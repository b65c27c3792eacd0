// Ties what the services below the screens announce to the views that show it: the one place
// that knows both sides.
#pragma once

class KovraMapInit;

// Registers the observers, each owned by the view it reaches, so that it goes with the view:
// a report's end hides the loading view and shows the confirmation (FeedbackRequest), and an
// offered upgrade refreshes the navigation bar's notice (LogInServer).
void wireServiceNotices(KovraMapInit& context);
