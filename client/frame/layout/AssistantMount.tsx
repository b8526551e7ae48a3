// The assistant's place in the frame: its module is loaded in the background after the first
// screen (the idle queue's chrome step), and it is drawn while the setting `tuvoEnabled` is on and
// focus mode is off.

import { useEffect, useState, type ComponentType } from "react";
import { ASSISTANT_BUBBLE_MODULE, loadLazyModule, registerLazyModule } from "../../data";
import type { User } from "../../protocol";
import { IdlePriority, runWhenIdle } from "../../services";
import { useFocusMode } from "../../services/focusMode";
import { useSetting } from "../../services/settings";

type BubbleModule = { default: ComponentType<{ user: User | null }> };

registerLazyModule(ASSISTANT_BUBBLE_MODULE, () => import("../../assistant/TuvoBubble"));

export function AssistantMount({ user }: { user: User }) {
  const enabled = useSetting("tuvoEnabled");
  const focus = useFocusMode();
  const [Bubble, setBubble] = useState<BubbleModule["default"] | null>(null);

  useEffect(() => {
    if (!enabled || Bubble) return;
    let alive = true;
    const cancel = runWhenIdle(() => {
      loadLazyModule<BubbleModule>(ASSISTANT_BUBBLE_MODULE)
        ?.then((module) => {
          if (alive) setBubble(() => module.default);
        })
        .catch(() => {
          // A failed load is tried again the next time the setting turns on.
        });
    }, IdlePriority.CHROME);
    return () => {
      alive = false;
      cancel();
    };
  }, [enabled, Bubble]);

  if (!enabled || focus.active || !Bubble) return null;
  return <Bubble user={user} />;
}
