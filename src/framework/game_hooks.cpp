#include "framework/game_hooks.h"

#include <cstddef>
#include <vector>

namespace {

std::vector<GameHookFunction>& HookList(GameHookPoint point) {
    static std::vector<GameHookFunction> lists[HookPointCount];
    return lists[point < HookPointCount ? point : 0];
}

}  // namespace

void AddGameHook(GameHookPoint point, GameHookFunction function) {
    if (point >= HookPointCount || function == nullptr) return;
    HookList(point).push_back(function);
}

int RunGameHooks(GameHookPoint point) {
    if (point >= HookPointCount) return 0;
    // A hook may register another; iterate by index over a list that can grow.
    std::vector<GameHookFunction>& list = HookList(point);
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i]() == -1) return -1;
    return 0;
}
