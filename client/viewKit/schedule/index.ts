// The schedule picker (a due date in words, one-tap days, exactly, repeat presets), its popover,
// and the editor's due-date field.

export {
  SCHEDULE_PLACEHOLDER,
  SchedulePickerPanel,
  type SchedulePickerPanelProps,
} from "./SchedulePickerPanel";
export { SchedulePopover, type SchedulePopoverProps } from "./SchedulePopover";
export { DueTrigger, type DueTriggerProps } from "./DueTrigger";
