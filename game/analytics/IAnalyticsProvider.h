#pragma once
// A receiver of the analytics manager's events that reports them to one service.
namespace scour {

class IAnalyticsProvider {
  public:
    virtual ~IAnalyticsProvider() = default;
    virtual void Initialize(bool consent) = 0;
};

}  // namespace scour
