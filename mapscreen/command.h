// An action kept for later: what a pin runs when tapped, what runs when a pan ends.
#pragma once

class Command {
public:
    virtual ~Command() = default;
    virtual void execute() = 0;
};
