// Where the product's terms and privacy pages live: on the service's origin.

import { PROD_ORIGIN } from "../protocol";

export const TERMS_URL = `${PROD_ORIGIN}/terms`;
export const PRIVACY_URL = `${PROD_ORIGIN}/privacy`;
