// The shell's small services read across the game: the payment group, the bought-currency test,
// the verified-payment report, the application listener list, the platform's answers (all no
// on this platform), the bank dialog (none) and the notification hooks without effect.
#pragma once

#include <string>

class cBankDialog;

// The settings value "payments"/"group", read once; "B" (written to the settings) when absent.
const std::string& getPaymentGroup();
// True when the profile counts a bought pack of stars or coins; false without a game state.
bool hasBoughtCurrency();
// Reports "verified_payment" with the package, the finished missions, the place and the
// purchase count.
void reportVerifiedPayment(const std::string& packageId);
// Reports "login_facebook"; "post_facebook" when the post went out.
void reportFacebookLogin();
void reportFacebookPost(bool posted);

// The bank dialog of the process: nothing in the game registers one, so it is null and every
// request to open the bank through it does nothing.
cBankDialog* getBankDialog();
// Where an owner of a bank would keep it (not owned here; null forgets it). Only the bank's tests
// set one.
void setBankDialog(cBankDialog* bank);

// Objects told of the application's two broadcasts (nothing broadcasts them on this platform).
class iAppListener
{
public:
    virtual ~iAppListener() = default;
    virtual void firstNotification() = 0;
    virtual void secondNotification() = 0;
};
// Adds an object (once); removes it.
void addAppListener(iAppListener* listener);
void removeAppListener(iAppListener* listener);
// Calls every object's first, or second, notification in the order they were added.
void broadcastFirstNotification();
void broadcastSecondNotification();

// Platform answers, all false here: an update compensation is due (it guards the compensation
// notice), the commander view's developer button may show, a sibling product is installed.
bool isUpdateCompensationDue();
bool isDeveloperButtonAllowed();
bool isSiblingProductInstalled(int product);

// Hooks the screens call; no effect on this platform.
void onProfileSwitched();
void setBannerShown(bool shown);
