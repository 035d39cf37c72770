#pragma once

#include <array>
#include <deque>
#include <map>
#include <span>

#include "core/singletons/mono_singleton.h"
#include "shell/views/ui_block.h"
#include "shell/views/ui_view.h"

namespace Host {
class Camera;
}

namespace Framework::XUI {

BOOST_DEFINE_ENUM_CLASS(UIEventId, Show, Shown, Hide, Hidden, Cull, UnCull)

/// Shows and hides the views, by address or by their controller's class name. A request that cannot be met gives an
/// error line and changes nothing.
class UIManager final : public Utils::MonoSingleton<UIManager> {
 public:
  using Controller = Host::Ref<UICtrl>;
  /// Runs before the view is placed and activated.
  using DataInit = Tessaroc::Delegate<void(UICtrl&)>;
  /// An empty one lets every view pass.
  using Filter = Tessaroc::Delegate<bool(UIView&)>;
  using EventCallback = Tessaroc::Delegate<void(UIEventId, UICtrl&)>;
  using Loader = Tessaroc::Delegate<Host::Ref<Host::SceneObject>(const std::string& resName)>;
  using AnimatorFactory = Tessaroc::Delegate<std::unique_ptr<UIAnimator>()>;

  UIManager();

  /// "UILoadingCtrl" gives "UILoading.pretil". Throws ArgumentError for a name of fewer than four characters.
  static std::string GetResNameFromCtrlName(std::string_view ctrlName);
  static std::string GetCtrlNameFromResName(std::string_view resName);
  template <std::derived_from<UICtrl> T>
  static std::string GetResName() {
    return GetResNameFromCtrlName(NameOf<T>());
  }
  static UILayerIndex GetLayerIndex(std::string_view layerName);
  /// -1 for an empty mask.
  static int GetFirstLayerInMask(uint32_t mask) { return mask ? std::countr_zero(mask) : -1; }

  const Host::Ref<Host::Canvas>& RootCanvas() const { return m_rootCanvas; }
  const Host::Ref<Host::Camera>& UICamera() const { return m_uiCamera; }
  const Host::Ref<Host::SceneObject>& NonUIRoot() const { return m_nonUiRoot; }
  const Host::Ref<Host::UiDispatcher>& EventSystem() const { return m_eventSystem; }
  const Host::Ref<XUI::UIBlock>& UIBlock() const { return m_uiBlock; }
  /// Throws KeyNotFoundError for a layer without an object.
  Host::SceneObject& GetLayerTransform(UILayerIndex layerIndex) const;
  /// As it was when first asked for.
  Host::Vec2 CanvasSize();

  /// Empty when the view cannot be loaded. A view that is shown already, or still hiding, is only returned.
  Controller ShowViewByResName(const std::string& resName, bool anim = true, const DataInit& dataInitFunc = {});
  /// Keys the view by `preName`, the template's address, as the other operations do, so that its hide finds it.
  Controller ShowViewByPretilName(const std::string& preName, bool anim = true, const DataInit& dataInitFunc = {});
  Controller ShowViewByCtrlName(std::string_view ctrlName, bool anim = true, const DataInit& dataInitFunc = {});
  /// Without the warning for a view that is shown already.
  Controller SafeShowViewByCtrlName(std::string_view ctrlName, bool anim = true, const DataInit& dataInitFunc = {});
  template <class T>
  Host::Ref<T> ShowView(bool anim = true, const DataInit& dataInitFunc = {}) {
    return ShowViewByResName(GetResName<T>(), anim, dataInitFunc).template As<T>();
  }

  /// Refused while the view is showing or hiding.
  void HideView(std::string resName, bool anim = true);
  void HideViewByCtrlName(std::string_view ctrlName, bool anim = true);
  template <class T>
  void HideView(bool anim = true) {
    HideView(GetResName<T>(), anim);
  }

  // Without the error for a view that is not shown.
  void SafeHideViewByCtrlName(std::string_view ctrlName, bool anim = true);
  template <class T>
  void SafeHideViewByCtrlName(bool anim = true) {
    SafeHideViewByCtrlName(NameOf<T>(), anim);
  }
  template <class T>
  void SafeHideView(bool anim = true) {
    SafeHideViewByCtrlName<T>(anim);
  }
  /// Leaves a later show of the same view alone.
  template <class T>
  void SafeHideView(int dynamicShowId, bool anim) {
    const Host::Ref<T> shown = TryGetView<T>();
    if (!shown || shown->DynamicShowId() == dynamicShowId) SafeHideView<T>(anim);
  }

  /// Without animation. With no filter it also clears the normal queue.
  void HideAllWithFilter(const Filter& filter = {});
  void HideAllEqualLayer(UILayerIndex layerIndex) { HideAllInLayers({&layerIndex, 1}); }
  void HideAllLessEqualLayer(UILayerIndex layerIndex);
  void HideAllInLayers(std::span<const UILayerIndex> layers);

  // A view counts as shown from the start of its show to the end of its hide.
  bool IsViewInShowingByCtrlName(std::string_view ctrlName) const;
  Controller GetViewByCtrlName(std::string_view ctrlName) const;
  template <class T>
  Host::Ref<T> TryGetView() const {
    return GetViewByCtrlName(NameOf<T>()).template As<T>();
  }
  int GetShowViewDictCount() const { return static_cast<int>(m_shown.size()); }
  int GetActiveViewCount(const Filter& filter = {}) const;
  int GetActiveViewCount(UILayerIndex layer) const { return GetActiveViewCount(std::span(&layer, 1)); }
  int GetActiveViewCount(std::span<const UILayerIndex> layers) const;
  void ForEachViews(const UIView::Callback& action) const;

  /// False while a show or hide is under way.
  bool Interactive() const { return m_uiBlock->Interactive(); }

  UIManager& SetViewResLoadFunc(Loader viewResLoadFunc);
  UIManager& RegisterAnimator(std::string_view animTypeName, AnimatorFactory animatorCreateFunc);
  /// Null for an empty name; the default animator for an unknown one.
  std::unique_ptr<UIAnimator> CreateAnimator(std::string_view animTypeName) const;
  void EnableLog(bool enable);

  void RegisterUIShowEventCallback(const EventCallback& callback) { m_showEvents.Register(callback); }
  void UnRegisterUIShowEventCallback(const EventCallback& callback) { m_showEvents.UnRegister(callback); }
  void RegisterUICullEventCallback(const EventCallback& callback) { m_cullEvents.Register(callback); }
  void UnRegisterUICullEventCallback(const EventCallback& callback) { m_cullEvents.UnRegister(callback); }

  enum class SequenceType { UI, Action };
  BOOST_DESCRIBE_NESTED_ENUM(SequenceType, UI, Action)

  /// An entry of an open queue.
  class ISequence {
   public:
    virtual ~ISequence() = default;
    virtual void Execute() = 0;

    SequenceType _sequenceType = SequenceType::UI;
  };

  /// Shows a view, as ShowViewByCtrlName does.
  class UISequence final : public ISequence {
   public:
    void Execute() override { Instance()->ShowViewByCtrlName(_ctrlName, _anim, _dataInitFunc); }

    std::string _ctrlName;
    bool _anim = true;
    DataInit _dataInitFunc;
  };

  class ActionSequence final : public ISequence {
   public:
    ActionSequence() { _sequenceType = SequenceType::Action; }
    void Execute() override { _action(); }

    Tessaroc::Action _action;
  };

  // Two queues, each of which runs its head at once. A view leaves the head when it is hidden, an action when any is.
  void OpenUIInSequence(std::string_view uiCtrlName, bool anim = true, DataInit dataInitFunc = {});
  void OpenActionInSequence(Tessaroc::Action callback);
  void DeSequence(std::string_view resName) { m_sequences.Advance(resName); }
  void ClearSequences() { m_sequences.entries.clear(); }

  void OpenUIInGoToSequence(std::string_view uiCtrlName, bool anim = true, DataInit dataInitFunc = {});
  void OpenActionInGoToSequence(Tessaroc::Action callback);
  void DeGoToSequence(std::string_view resName) { m_goToSequences.Advance(resName); }
  void ClearGoToSequences() { m_goToSequences.entries.clear(); }

  void Describe(Host::Fields& fields) override;

  Host::Ref<UISettings> _uiSettings;

 private:
  using View = Host::Ref<UIView>;

  struct Callbacks {
    void Register(const EventCallback& callback);
    void UnRegister(const EventCallback& callback);
    void Raise(UIEventId id, const View& view) const;

    std::string_view kind;
    std::vector<EventCallback> list;
  };

  struct Queue {
    void Open(std::shared_ptr<ISequence> entry);
    void Advance(std::string_view hiddenResName);
    // Held alive, since it may clear its queue.
    void ExecuteHead() const { std::shared_ptr(entries.front())->Execute(); }

    std::deque<std::shared_ptr<ISequence>> entries;
  };

  template <class T>
  static std::string NameOf() {
    return Tessaroc::SimpleTypeName(typeid(T));
  }

  void OnCreate() override;
  void InitLayers();
  void CheckSerializeField() const;
  void InitCanvasScaler() const;

  Host::Ref<Host::SceneObject> LoadSync(const std::string& resName) const;
  View GetView(const std::string& resName);
  void ActiveViewForShow(const std::string& resName, UIView& view);
  void ProcessViewOnShown(UIView& view);
  void ProcessViewOnHidden(UIView& view);
  void RemoveFromStack(UIView& view);
  void Forget(UIView& view);
  std::vector<View> GetShownViewListUnderView(UIView& view) const;
  void BlockFor(UIView& view);
  void UnBlockFor(UIView& view);
  static std::shared_ptr<ISequence> ShowEntry(std::string_view ctrlName, bool anim, DataInit dataInitFunc);
  static std::shared_ptr<ISequence> ActionEntry(Tessaroc::Action callback);

  Host::Ref<Host::Canvas> m_rootCanvas;
  Host::Ref<Host::Camera> m_uiCamera;
  Host::Ref<Host::SceneObject> m_nonUiRoot;
  Host::Ref<Host::UiDispatcher> m_eventSystem;
  Host::Ref<XUI::UIBlock> m_uiBlock;
  std::map<UILayerIndex, Host::Ref<Host::SceneObject>> m_layers;
  Host::Vec2 m_canvasSize{0};

  Loader m_load{this, &UIManager::LoadSync};
  Tessaroc::OrderedMap<std::string, AnimatorFactory> m_animators;

  Tessaroc::OrderedMap<std::string, View> m_cache;
  Tessaroc::OrderedMap<std::string, View> m_shown;
  std::vector<View> m_stack;
  std::vector<View> m_blocking;  // One entry for each raise of the block.

  Callbacks m_showEvents{"Show"};
  Callbacks m_cullEvents{"Cull"};
  Queue m_sequences;
  Queue m_goToSequences;
};

}  // namespace Framework::XUI
