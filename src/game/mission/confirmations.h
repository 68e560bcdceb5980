// The mission's one open confirmation: a yes/no dialog (restart, exit, sell) or a not-enough-
// currency dialog. Opening one replaces the open one; a button closes it and then runs its
// action, so an action may open the next confirmation.
#pragma once

#include <functional>
#include <memory>

class cDialog;

class cConfirmation
{
public:
    using tAction = std::function<void()>;

    // The currencies of the not-enough dialogs.
    enum eCurrency
    {
        kMoney = 0,
        kStars = 1,
        kCoins = 2,
    };

    cConfirmation();
    ~cConfirmation();

    cConfirmation(const cConfirmation&) = delete;
    cConfirmation& operator=(const cConfirmation&) = delete;

    // Opens the layout's dialog with yes on its left button and no on its right one (or the back
    // key). A missing layout answers no at the first input.
    void open(const char* layoutFile, tAction yes, tAction no);
    // Opens the dialog for a currency short by the amount, with the balance the player has;
    // only battle money offers to pay (its left button), the others can only be closed.
    void openNotEnough(int currency, int amount, tAction yes, tAction no);
    bool isOpen() const { return m_dialog != nullptr; }
    cDialog* getDialog() const { return m_dialog.get(); }
    void close();

    // The open dialog's input; true when a button fired (the dialog is then closed and the
    // action has run).
    bool processInput(float dt);
    void draw();

    // The layouts of the not-enough dialogs, by currency; null for another value.
    static const char* notEnoughLayout(int currency);

private:
    static void onYes(void* self);
    static void onNo(void* self);
    void show(std::unique_ptr<cDialog> dialog, tAction yes, tAction no);

    std::unique_ptr<cDialog> m_dialog;
    tAction m_yes;
    tAction m_no;
    // The action chosen during the dialog's input, run once the dialog is gone.
    tAction* m_fired = nullptr;
};
