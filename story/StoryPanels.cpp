/*
 * Builds the story's panels in code: the dialog and result builders each make a canvas, hang the
 * visible objects under it, put the controller on the canvas object and hand it the parts it
 * drives. BuildLevelParts calls both and adds the first-encounter dialogs and the title. The
 * panels are switched off while their canvas objects are left on, so the controllers can still run
 * and show them later. Offsets grow downward: an anchor of y 1 with a negative offset lies above
 * the bottom edge.
 */
#include "story/StoryPanels.h"

#include "engine/Object.h"
#include "engine/World.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UiRaycast.h"
#include "engine/ui/UiRect.h"
#include "persistence/ContentDatabase.h"
#include "persistence/ContentRoles.h"
#include "shell/InterfaceTexts.h"
#include "shell/TextKeys.h"
#include "story/DialogController.h"
#include "story/FirstNodeAppearanceController.h"
#include "story/LevelStarsRow.h"
#include "story/LevelTitleController.h"
#include "story/MessageAuthorAvatarController.h"
#include "story/StoryUi.h"
#include "story/UITextTypeWriter.h"
#include "story/WinScreenController.h"

namespace hb {

using namespace storyui;

namespace {

constexpr float kAvatarSize = 280.0f;
constexpr float kFramePadding = 30.0f;
// Width: 60 of padding, 280 of avatar, a gap of 30 and the 1180 of the message box make 1550.
constexpr Vec2 kFrameSize{kFramePadding * 2.0f + kAvatarSize + 30.0f + kMessageBox.x, 340.0f};

/// A message of the interface texts in both languages (the result dialog chooses when it shows).
MessageSO MessageFromText(std::string_view key) {
    // The flag of SayIn selects the language: false fills content, true fills contentRu.
    MessageSO message;
    message.content = InterfaceTexts::SayIn(key, false);
    message.contentRu = InterfaceTexts::SayIn(key, true);
    return message;
}

}  // namespace

DialogController& StoryPanels::BuildDialogPanel(World& world) {
    ui::InstallUiRaycaster(world);
    Canvas& canvas = MakeCanvas(world, DialogController::kObjectName, 60);
    Object& root = canvas.GetObject();

    Object& panel = world.CreateObject("DialogPanel", &root);
    // At 6000 units a side the shade reaches far beyond the 1550 unit frame, so the dimming and
    // the taps cover the whole screen.
    Object& shade = Ui(world, &panel, "DialogShade", {0.5f, 0.5f}, {}, {6000.0f, 6000.0f});
    // Catching the pointer makes this plain colour area a target for taps, which the button added
    // to it needs.
    Picture(shade, nullptr, kDim, {.catchesPointer = true});
    auto& tapSurface = shade.AddComponent<Button>();

    // The centre lies 24 + 340 / 2 = 194 units above the bottom edge, which leaves a gap of 24
    // under the frame.
    Object& frame =
        Ui(world, &panel, "DialogFrame", {0.5f, 1.0f}, {0.0f, -24.0f - kFrameSize.y * 0.5f}, kFrameSize);
    Picture(frame, "panel", kWhite);
    // The frame unfolds from 5% of its height to full height in 0.3 s; its width does not change.
    auto& opening = frame.AddComponent<Animator>();
    opening.AddTween(DialogController::kOpenTrigger,
                     Tweens::Scale({1.0f, 0.05f, 1.0f}, {1.0f, 1.0f, 1.0f}, 0.3f));

    Object& avatarFrame = Ui(world, &frame, "AvatarFrame", {0.0f, 0.5f},
                             {kFramePadding + kAvatarSize * 0.5f, 0.0f}, {kAvatarSize, kAvatarSize});
    Picture(avatarFrame, "panel", kWhite);
    // 244 units square, so the frame picture stays visible as a border of 18 units.
    Object& avatar =
        Ui(world, &avatarFrame, "Avatar", {0.5f, 0.5f}, {}, {kAvatarSize - 36.0f, kAvatarSize - 36.0f});
    Image& portrait = Picture(avatar, "avatar_anni", kWhite, {.keepAspect = true});

    // The text starts at 30 + 280 + 30 = 340. The 1180 wide box is centred at 930 and ends at
    // 1520, 30 short of the frame's right edge.
    const float textLeft = kFramePadding + kAvatarSize + 30.0f;
    Object& message =
        Ui(world, &frame, "MessageText", {0.0f, 0.5f}, {textLeft + kMessageBox.x * 0.5f, -6.0f}, kMessageBox);
    Text& text = Words(message, "", kMessageFontSize, kInk, TextAlignment::UpperLeft, true);
    Object& hint = Ui(world, &frame, "TapHint", {1.0f, 1.0f}, {-44.0f, -30.0f}, {60.0f, 36.0f});
    Words(hint, ">>", 30.0f, kCyan, TextAlignment::MiddleRight);

    // These sit on the canvas object, not on the panel. The writer shows a message whole, without
    // typing, when its own object is inactive, so it must not depend on when the panel is switched
    // on.
    auto& controller = root.AddComponent<DialogController>();
    auto& writer = root.AddComponent<UITextTypeWriter>();
    root.AddComponent<MessageAuthorAvatarController>();
    writer.dialogText = &text;
    controller.dialogPanel = &panel;
    controller.dialogObject = &frame;
    controller.content = &text;
    controller.messageAuthorImage = &portrait;
    // The listener holds a Ref and looks the controller up at each tap, so a tap after the
    // controller is gone does nothing.
    Ref<DialogController> ref(&controller);
    tapSurface.AddListener(Ref<Component>(&controller), [ref] {
        if (DialogController* c = ref.Get()) c->ShowNextMessage();
    });
    panel.SetActive(false);
    return controller;
}

WinScreenController& StoryPanels::BuildResultDialog(World& world) {
    ui::InstallUiRaycaster(world);
    // The higher sorting order puts the result over the dialog panel (60), even if a dialog is
    // still open.
    Canvas& canvas = MakeCanvas(world, "ResultDialog", 70);
    Object& root = canvas.GetObject();

    Object& block = Ui(world, &root, "ResultBlock", {0.5f, 0.5f}, {}, {6000.0f, 6000.0f});
    Picture(block, nullptr, kDim, {.catchesPointer = true});

    const Vec2 size{1000.0f, 480.0f};
    // A sibling of the block, not its child, so each has to be switched on and off separately.
    Object& frame = Ui(world, &root, "ResultFrame", {0.5f, 0.5f}, {}, size);
    Picture(frame, "panel", kWhite);
    auto& opening = frame.AddComponent<Animator>();
    opening.AddTween(WinScreenController::kOpenTrigger,
                     Tweens::Scale({0.6f, 0.6f, 1.0f}, {1.0f, 1.0f, 1.0f}, 0.35f));
    Object& message =
        Ui(world, &frame, "ResultMessage", {0.5f, 0.5f}, {0.0f, -150.0f}, {size.x - 80.0f, 100.0f});
    Text& text = Words(message, "", 64.0f, kGreen, TextAlignment::MiddleCenter);
    Object& reason =
        Ui(world, &frame, "ResultReason", {0.5f, 0.5f}, {0.0f, -60.0f}, {size.x - 100.0f, 90.0f});
    Text& reasonText = Words(reason, "", 34.0f, kInk, TextAlignment::MiddleCenter, true);
    // With a step of 300 and labels 290 wide, neighbouring labels keep a gap of 10.
    LevelStarsRow& stars = BuildLevelStarsRow(world, frame, {0.5f, 0.5f}, {0.0f, 40.0f},
                                              {.starSize = 60.0f,
                                               .step = 300.0f,
                                               .labelFont = 26.0f,
                                               .labelWidth = 290.0f,
                                               .labelsBelow = true,
                                               .newMarks = true});
    // LocalizationChooser sets the row's visibility again for each result.
    stars.GetObject().SetActive(false);
    Object& bar = Ui(world, &frame, "ReturnBar", {0.5f, 0.5f}, {0.0f, 180.0f}, {size.x - 200.0f, 26.0f});
    Picture(bar, nullptr, kCyan);
    auto& slider = bar.AddComponent<Slider>();
    // The bar only displays the time passed before the return to the map; the player cannot drag
    // it.
    slider.interactable = false;
    ShowProgressFill(world, slider, kCyan);

    auto& controller = root.AddComponent<WinScreenController>();
    controller.dialogScreenBlock = &block;
    controller.winLoseDialogObject = &frame;
    controller.sliderObject = &bar;
    controller.messageText = &text;
    controller.reasonText = &reasonText;
    controller.starsRow = &stars;
    controller.winMessage = MessageFromText(texts::kEndWin);
    controller.loseMessage = MessageFromText(texts::kEndLose);
    block.SetActive(false);
    frame.SetActive(false);
    return controller;
}

LevelStoryParts StoryPanels::BuildLevelParts(World& world) {
    LevelStoryParts parts;
    parts.dialogs = &BuildDialogPanel(world);
    auto& firstNodes = parts.dialogs->GetObject().AddComponent<FirstNodeAppearanceController>();
    // Without a content database the dialog fields keep their initial values and the rest of the
    // level parts are still built.
    if (const ContentDatabase* content = ContentDatabase::Get()) {
        const ContentRoles& roles = content->Roles();
        firstNodes.securityDialog = roles.securityDialog;
        firstNodes.vulnareabilityDialog = roles.vulnareabilityDialog;
        firstNodes.coreDialog = roles.coreDialog;
        firstNodes.resourceDialog = roles.resourceDialog;
        firstNodes.emptyDialog = roles.emptyDialog;
        firstNodes.firstSystemAlertDialog = roles.firstSystemAlertDialog;
        firstNodes.spiderDialog = roles.spiderDialog;
        firstNodes.vampireDialog = roles.vampireDialog;
    }
    parts.firstNodes = &firstNodes;
    parts.result = &BuildResultDialog(world);

    // Order 11 keeps the title under the dialog (60) and result (70) canvases.
    Canvas& titleCanvas = MakeCanvas(world, "LevelTitle", 11);
    Object& title =
        Ui(world, &titleCanvas.GetObject(), "LevelTitleText", {0.5f, 0.0f}, {0.0f, 158.0f}, {900.0f, 44.0f});
    Text& titleText = Words(title, "", 30.0f, kLabel, TextAlignment::MiddleCenter);
    auto& titleController = title.AddComponent<LevelTitleController>();
    titleController.titleText = &titleText;
    parts.title = &titleController;
    return parts;
}

}  // namespace hb
