// Pointer input for dragging rows. Mouse and pen go through pointer events (a drag starts after
// a few pixels of movement); touch is left to the touch sensor, which waits for a short press so
// a swipe still scrolls.

import { PointerSensor } from "@dnd-kit/core";
import type { PointerEvent as ReactPointerEvent } from "react";

export class MousePointerSensor extends PointerSensor {
  static override activators = [
    {
      eventName: "onPointerDown" as const,
      handler: ({ nativeEvent: event }: ReactPointerEvent): boolean =>
        event.isPrimary && event.button === 0 && event.pointerType !== "touch",
    },
  ];
}
