/*
 * Drives the context's shared loading view for the feedback screens and shows their failure alert;
 * show and hide do nothing when the context has no loading view.
 */
#include "feedback/screens/report_waiting.h"

#include "context/auxiliary_func_alerts.h"
#include "context/context.h"

namespace ReportWaiting {

void show(std::weak_ptr<LoadingAnimationViewDelegate> screen, const std::optional<std::string>& text) {
    auto loading = Context::current().loadingAnimationView();
    if (!loading) return;
    if (text)
        loading->showModalBlackBgWithCancelBtnLoadingViewWithText(*text);
    else
        loading->showModalBlackBgWithCancelBtnLoadingView();
    loading->setDelegate(std::move(screen));
}

void hide() {
    if (auto loading = Context::current().loadingAnimationView()) loading->hideLoadingView();
}

// A result that came back but was not accepted gives "failToSubmitFeedback"; no result at all
// gives "netError".
void showFailure(bool gotResult) {
    AuxiliaryFunc::showOkAlertViewWithMessage(
        AuxiliaryFunc::languageText(gotResult ? "failToSubmitFeedback" : "netError"));
}

}  // namespace ReportWaiting
