// Walking and car plans for the route screens' tests (the bus plan comes from the shared builder).
#pragma once

#include "tests/support/route_answer_builder.h"

namespace route_testing {

// Each step is a 400 m type-1 walk. Turns alternate, right for even k and left for odd. Each step
// starts where the previous one ended, 0.002 east and 0.001 north. totalLength stays 800 whatever
// the step count.
inline testing_support::PlanSpec walkPlan(int steps = 2) {
    testing_support::PlanSpec plan;
    plan.totalLength = 800;
    double lon = 113.30, lat = 23.12;
    for (int k = 0; k < steps; ++k) {
        testing_support::StepSpec s;
        s.type = 1;
        s.distance = 400;
        s.footRoad = "天河路";
        s.footTurn = k % 2 ? "左转" : "右转";
        s.points = {{lon, lat}, {lon + 0.002, lat + 0.001}};
        lon += 0.002;
        lat += 0.001;
        plan.steps.push_back(s);
    }
    return plan;
}

// A single type-3 step whose distance equals the plan total, with one tag.
inline testing_support::PlanSpec carPlan() {
    testing_support::PlanSpec plan;
    plan.totalLength = 6500;
    testing_support::StepSpec s;
    s.type = 3;
    s.distance = 6500;
    s.carRoad = "黄埔大道";
    s.points = {{113.30, 23.12}, {113.36, 23.13}};
    plan.steps.push_back(s);
    plan.tags = {{1, "推荐"}};
    return plan;
}

// Wraps the plans in an answer with fixed start and end names.
inline testing_support::XValue answerWith(std::vector<testing_support::PlanSpec> plans) {
    testing_support::RouteAnswer answer;
    answer.startName = "体育中心";
    answer.endName = "西门口";
    answer.plans = std::move(plans);
    return testing_support::routeAnswer(answer);
}

}  // namespace route_testing
