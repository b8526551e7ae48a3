// "Continue with Google" and "Continue with Apple", drawn by the interface.

import { AppleMark, GoogleMark } from "./providerMarks";
import type { SocialProvider } from "../protocol";

export interface SocialButtonsProps {
  google: boolean;
  apple: boolean;
  disabled: boolean;
  onChoose(provider: SocialProvider): void;
}

export function SocialButtons({ google, apple, disabled, onChoose }: SocialButtonsProps) {
  return (
    <div className="auth-social">
      {google && (
        <button
          type="button"
          className="auth-social__button"
          disabled={disabled}
          onClick={() => onChoose("google")}
        >
          <GoogleMark />
          <span>Continue with Google</span>
        </button>
      )}
      {apple && (
        <button
          type="button"
          className="auth-social__button"
          disabled={disabled}
          onClick={() => onChoose("apple")}
        >
          <AppleMark />
          <span>Continue with Apple</span>
        </button>
      )}
    </div>
  );
}
