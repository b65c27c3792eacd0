#include "channels/records/channel_list_results.h"

#include "context/context.h"

GroupPurchaseResult::GroupPurchaseResult(int cityId)
    : ChannelListResult(cityId, 2, Context::current().groupPurchaseFilters()) {}
GroupPurchaseShopResult::GroupPurchaseShopResult(int cityId)
    : ChannelListResult(cityId, 16, Context::current().groupPurchaseFilters()) {}
FilmResult::FilmResult(int cityId) : ChannelListResult(cityId, 4, Context::current().filmFilters()) {}
FilmNewsResult::FilmNewsResult(int cityId) : ChannelListResult(cityId, 3, Context::current().filmFilters()) {}
ShowResult::ShowResult(int cityId) : ChannelListResult(cityId, 13, Context::current().showFilters()) {}
ExhibitionResult::ExhibitionResult(int cityId)
    : ChannelListResult(cityId, 14, Context::current().exhibitionFilters()) {}
