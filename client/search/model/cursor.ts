// A highlight moving through `count` rows with Up and Down, wrapping at both ends; null is none.

export function nextIndex(current: number | null, count: number): number | null {
  if (count === 0) return null;
  return current === null || current >= count - 1 ? 0 : current + 1;
}

/** From none or the first row, Up wraps to the last. */
export function previousIndex(current: number | null, count: number): number | null {
  if (count === 0) return null;
  return current === null || current <= 0 ? count - 1 : current - 1;
}
