// The single-instance guard. Placed on a program's main window, it takes a named mutex when
// the window has been loaded; when another instance holds the name it tells the user,
// brings that instance's window forward and ends its own program.
#pragma once

#include <memory>
#include <string>

#include "Controls.h"
#include "NamedMutex.h"
#include "WindowList.h"

class TSingleton : public TComponent {
  public:
    explicit TSingleton(TComponent* owner = nullptr);
    ~TSingleton() override;

    bool AlreadyRunning() const { return alreadyRunning_; }
    const std::string& Version() const { return version_; }
    const std::string& Identification() const { return identification_; }
    void SetIdentification(const std::string& value) { identification_ = value; }
    // The running instance's window the check found; 0 when none.
    HWND OtherWindow() const { return otherWnd_; }
    // True while this instance holds the name.
    bool HoldsMutex() const { return mutex_ && mutex_->Held(); }

    // Runs the check, except in a form designer.
    void Loaded() override;

  private:
    void CheckAlreadyRunning();

    bool alreadyRunning_ = false;
    std::unique_ptr<TNamedMutex> mutex_;
    HWND otherWnd_ = 0;
    std::string version_;
    std::string identification_;
};
