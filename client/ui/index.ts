// The design system: primitives built on the tokens of tokens.css. See README.md.

export { Badge, type BadgeProps, type BadgeTone } from "./Badge";
export { Button, type ButtonProps, type ButtonSize, type ButtonVariant } from "./Button";
export { Checkbox, type CheckboxProps } from "./Checkbox";
export { choiceItems, type MenuChoice } from "./choiceItems";
export { cx } from "./cx";
export { Dialog, type DialogProps, type DialogSize } from "./Dialog";
export { Field, TextAreaField, type FieldProps, type TextAreaFieldProps } from "./Field";
export { Icon, type IconComponent, type IconProps } from "./Icon";
export { IconButton, type IconButtonProps } from "./IconButton";
export { Kbd, type KbdProps } from "./Kbd";
export {
  Menu,
  type MenuAction,
  type MenuEntry,
  type MenuHeading,
  type MenuProps,
  type MenuSeparator,
  type MenuTriggerProps,
} from "./Menu";
export { Popover, type PopoverProps } from "./Popover";
export { computePosition, type Placement, type Side } from "./position";
export { SegmentedControl, type Segment, type SegmentedControlProps } from "./SegmentedControl";
export { Spinner, type SpinnerProps } from "./Spinner";
export { Switch, type SwitchProps } from "./Switch";
export { Tooltip, type TooltipProps } from "./Tooltip";
