// The signed-in frame: skip link, warm-up, top bar (narrow), sidebar (a drawer when narrow), the
// main view area with the routed views and the footer, the editor column, the tab bar (narrow),
// the "+" button and the always-present members (among them the quick-add sheet the "+" buttons
// open).

import { Plus } from "lucide-react";
import { Suspense, useCallback, useEffect, useRef, useState, type CSSProperties } from "react";
import { Prefetcher } from "../../data";
import type { User } from "../../protocol";
import { setSetting, useSetting } from "../../services/settings";
import { EditorProvider, useEditor } from "../../services/editorController";
import { FocusExitPill, FocusModeProvider, useFocusMode } from "../../services/focusMode";
import { LastLocationTracker } from "../location/LastLocationTracker";
import { requestNewTask } from "../../services/newTask";
import { KeepAliveRoutes } from "../routes/KeepAliveRoutes";
import { RouteFallback } from "../../viewKit/pages/RouteFallback";
import { RouteTransitions } from "../routes/RouteTransitions";
import { NewTaskPane, TaskEditorPanel } from "../routes/viewModules";
import { Sidebar } from "../sidebar";
import { FrameSlotsProvider } from "../../services/slots";
import { FrameChromeProvider, useFrameChrome } from "./chrome";
import { Footer } from "../../viewKit/footer/Footer";
import { FocusTimerBar } from "../../viewKit/timeTracking";
import { TabBar } from "./TabBar";
import { TopBar } from "./TopBar";
import { useIsMobile } from "../../services/useIsMobile";
import { SignedInEffects } from "./SignedInEffects";
import { QuickAddSheetHost } from "../../editor/QuickAddSheet";
import { WhatsNewPanel } from "../whatsNew/WhatsNewPanel";
import { KeyboardLayer } from "../../search/KeyboardLayer";
import { AssistantMount } from "./AssistantMount";
import { EditorDraftRecovery } from "../../editor/taskEditor/draftRecovery";
import "./frame.css";

/** After this long the drawer counts as slid in even without a transition end. */
const DRAWER_SETTLE_MS = 400;

function taskLines(value: unknown): number {
  const lines = typeof value === "number" && Number.isFinite(value) ? Math.round(value) : 2;
  return Math.min(6, Math.max(1, lines));
}

/** While the drawer is open: no page scrolling from drags outside it, and (once slid in) none at all. */
function useDrawerScrollLock(open: boolean, drawer: React.RefObject<HTMLElement | null>): boolean {
  const [settled, setSettled] = useState(false);
  useEffect(() => {
    if (!open) {
      setSettled(false);
      return;
    }
    const element = drawer.current;
    const settle = (): void => setSettled(true);
    const timer = setTimeout(settle, DRAWER_SETTLE_MS);
    element?.addEventListener("transitionend", settle, { once: true });
    const blockOutside = (event: TouchEvent): void => {
      if (element && event.target instanceof Node && element.contains(event.target)) return;
      event.preventDefault();
    };
    document.addEventListener("touchmove", blockOutside, { passive: false });
    return () => {
      clearTimeout(timer);
      element?.removeEventListener("transitionend", settle);
      document.removeEventListener("touchmove", blockOutside);
    };
  }, [open, drawer]);
  return open && settled;
}

function FrameLayout({ user }: { user: User }) {
  const narrow = useIsMobile();
  const collapsedSetting = useSetting("sidebarCollapsed");
  const mobileTaskLines = useSetting("mobileTaskLines");
  const { taskId, draft } = useEditor();
  const focus = useFocusMode();
  const chrome = useFrameChrome();
  const main = useRef<HTMLElement>(null);
  const drawer = useRef<HTMLDivElement>(null);
  const scrollLocked = useDrawerScrollLock(narrow && chrome.drawerOpen, drawer);

  const collapsed = !narrow && collapsedSetting;
  const editing = taskId !== null || draft !== null;
  const secondaryChrome = !focus.active;

  const collapse = useCallback(() => setSetting("sidebarCollapsed", true), []);
  const expand = useCallback(() => setSetting("sidebarCollapsed", false), []);
  const skipToContent = (event: React.MouseEvent): void => {
    event.preventDefault();
    main.current?.focus();
  };

  const style = { "--task-lines": taskLines(mobileTaskLines) } as CSSProperties;

  return (
    <div
      className="frame"
      style={style}
      data-layout={narrow ? "narrow" : "wide"}
      data-collapsed={collapsed ? "" : undefined}
      data-focus={focus.active ? "" : undefined}
      data-editing={editing ? "" : undefined}
      data-drawer-open={narrow && chrome.drawerOpen ? "" : undefined}
    >
      <a className="frame-skip" href="#frame-main" onClick={skipToContent}>
        Skip to content
      </a>
      <Prefetcher />
      {narrow && secondaryChrome && <TopBar onOpenMenu={chrome.openDrawer} />}

      {narrow && chrome.drawerOpen && !focus.active && (
        <div className="frame-backdrop" aria-hidden="true" onClick={chrome.closeDrawer} />
      )}
      {/* Hidden, not removed, in focus mode: the sidebar keeps its state. */}
      <div
        ref={drawer}
        className="frame-sidebar"
        hidden={focus.active}
        data-open={narrow && chrome.drawerOpen ? "" : undefined}
        inert={narrow && !chrome.drawerOpen ? true : undefined}
      >
        <Sidebar
          user={user}
          inDrawer={narrow}
          collapsed={collapsed}
          onNavigate={chrome.closeDrawer}
          onOpenProfile={chrome.openProfile}
          onCollapse={collapse}
          onExpand={expand}
        />
      </div>

      <main
        id="frame-main"
        ref={main}
        className="frame-main"
        tabIndex={-1}
        data-scroll-locked={scrollLocked ? "" : undefined}
      >
        <div className="frame-views">
          <KeepAliveRoutes scroller={main} />
        </div>
        {secondaryChrome && <Footer />}
      </main>

      {editing && (
        <aside
          className="frame-editor"
          aria-label={taskId ? "Task editor" : "New task"}
          data-task-id={taskId ?? undefined}
        >
          <Suspense fallback={<RouteFallback />}>
            {taskId ? <TaskEditorPanel /> : <NewTaskPane />}
          </Suspense>
        </aside>
      )}

      {narrow && secondaryChrome && <TabBar onOpenMore={chrome.openDrawer} />}
      {!narrow && secondaryChrome && !editing && (
        <button type="button" className="frame-fab" aria-label="Add task" onClick={requestNewTask}>
          <Plus size={24} strokeWidth={2.25} aria-hidden="true" />
        </button>
      )}

      {/* Always-present members: mounted once, whatever the route. */}
      <FocusExitPill />
      <QuickAddSheetHost />
      <FocusTimerBar />
      <RouteTransitions />
      <LastLocationTracker />
      <WhatsNewPanel />
      <KeyboardLayer />
      <AssistantMount user={user} />
      <EditorDraftRecovery />
    </div>
  );
}

export function Frame({ user }: { user: User }) {
  return (
    <FrameSlotsProvider>
      <EditorProvider>
        <FocusModeProvider>
          <FrameChromeProvider>
            <SignedInEffects user={user} />
            <FrameLayout user={user} />
          </FrameChromeProvider>
        </FocusModeProvider>
      </EditorProvider>
    </FrameSlotsProvider>
  );
}
