// Containers and pictures: panels, group boxes, images.
#pragma once

#include "Controls.h"

enum class TBevelCut { bvNone, bvLowered, bvRaised };

class TPanel : public TControl {
  public:
    using TControl::TControl;
    TBevelCut BevelOuter = TBevelCut::bvRaised;
    TBevelCut BevelInner = TBevelCut::bvNone;
};

class TGroupBox : public TControl {
  public:
    using TControl::TControl;
};

// Shows a picture, decoded by the backend (JPEG through libjpeg).
class TImage : public TControl {
  public:
    using TControl::TControl;
    TPicture Picture;
    bool Center = false;
    bool Stretch = false;
    bool Transparent = false;
};
