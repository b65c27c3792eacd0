// Accounts and reviews: the user server with one sample user, and the reviews of the sample
// places, kept in memory while the servers run, so that what a person publishes shows in the
// lists and the likes add up.
#include <memory>
#include <string>
#include <string_view>

#include "context/auxiliary_func.h"
#include "tests/support/review_server.h"
#include "tests/support/user_server.h"
#include "tools/sample_servers/roads.h"

namespace sample {
namespace {

using testing_support::ReviewServer;
using testing_support::UserServer;

static_assert(std::string_view(ReviewServer::kPath) == kSearchPath, "reviews travel on the search path");

// The sample user (README names them): a number that reaches no one.
constexpr const char* kSampleUserPhone = "00000000000";
constexpr const char* kSampleUserPassword = "sample1";
constexpr const char* kSampleUserNick = "样例用户";

// Made when the roads are installed, dropped with the registry; the reviews ask the users for
// the owners of sessions, so the users go last.
struct AccountServers {
    explicit AccountServers(testing_support::ProtocolServer& server) : users(server), reviews(server, &users) {}
    UserServer users;
    ReviewServer reviews;
};

struct SampleReview {
    int place;
    const char* author;
    const char* content;
    const char* date;
    int stars;  // half stars, 0 to 10
    int likes;
    int64_t userId;
};

// Older than any review published while the servers run. Authors and texts are made up.
constexpr SampleReview kReviews[] = {
    {0, "路过的小周", "虾饺皮薄，叉烧包松软，周末早上要排队。", "2014-06-12 09:20:00", 8, 12, 1001},
    {0, "阿梅", "环境安静，适合和家人喝早茶，奶茶偏甜。", "2014-06-20 10:05:00", 9, 3, 1002},
    {1, "小林", "流沙包很香，服务员很热情。", "2014-06-18 15:40:00", 8, 5, 1003},
    {2, "老陈", "白切鸡嫩，价格公道，就是停车不便。", "2014-06-25 19:10:00", 7, 1, 1001},
};

void addSampleReviews(ReviewServer& reviews) {
    for (const SampleReview& sample : kReviews) {
        const testing_support::PlaceSpec place = samplePlace(sample.place);
        ReviewServer::Review review;
        review.poiUid = place.uuid;
        review.poiName = place.name;
        review.ruzaRaduMode = 1;
        review.author = sample.author;
        review.content = sample.content;
        review.date = sample.date;
        review.starLevel = sample.stars;
        review.zanNum = sample.likes;
        review.userId = sample.userId;
        reviews.addReview(std::move(review));
    }
    // The city's places offered for a review; those published for take their names.
    for (int n = 0; n < 12; ++n) {
        const testing_support::PlaceSpec spec = samplePlace(n);
        reviews.addPlace({spec.uuid, spec.name, 1, spec.longitude, spec.latitude});
    }
}

}  // namespace

void installAccountRoads(SampleServers& servers) {
    // The review server answers its own requests on the search path and hands the rest to the
    // roads of that path.
    const Responder searchRoads = servers.handOver(kSearchPath);
    auto accounts = std::make_shared<AccountServers>(servers.server());
    accounts->users.addAccount(kSampleUserPhone, AuxiliaryFunc::sha1(std::string(kSampleUserPassword)).value_or(""),
                               kSampleUserNick);
    // No SMS leaves this machine: the code comes in the answer, and the forms show it.
    accounts->users.tellCodes("样例服务器不发短信，验证码是");
    accounts->reviews.setFallback(searchRoads);
    addSampleReviews(accounts->reviews);
    servers.keep(accounts);

    servers.road("accounts", std::string("the sample user ") + kSampleUserPhone + " (password " +
                                 kSampleUserPassword + ", nickname " + kSampleUserNick +
                                 "); verification codes (told in the answer, no SMS), registration, login, "
                                 "password reset, nickname, password and phone number changes, logout; an "
                                 "unknown number and a wrong password are refused");
    servers.road("reviews", "reviews of the sample places with their likes, newest or most liked first; "
                            "the user's own reviews; publishing and changing a review (kept until the servers "
                            "stop); likes; the sample places offered for a review");
}

}  // namespace sample
